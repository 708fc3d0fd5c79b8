#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class ICityBox;
class ISettingsCityBoxes;
class ITrayCityMenu;

namespace CityList {
// Where a box-driven command came from.
enum class Origin
{
    MainWindow,
    SettingsDialog,
};
} // namespace CityList

// What the city list tells the rest of the program. The operations are in CityList (the file
// weatherdata.ini); this object carries their results, so that the city list needs to know
// nothing of the weather update or of the windows. The main window's box and tray menu and the
// settings dialog's boxes bind to these signals; the weather session answers a chosen city with
// an update, the main window answers its deleted city by making the box's entry current.
class CityListModel : public QObject
{
    Q_OBJECT
public:
    static CityListModel& Instance();

    // A view follows the list through these connections for as long as `context` lives (or
    // until CityList::ResetHooks). The settings dialog binds at every show, so there is one
    // binding of settings boxes at a time: bindSettingsBoxes ends the one before.
    void bindMainBox(ICityBox* box, QObject* context);
    void bindTrayMenu(ITrayCityMenu* menu, QObject* context);
    void bindSettingsBoxes(ISettingsCityBoxes* boxes, QObject* context);

Q_SIGNALS:
    // The list was read: the main box's entries (sorted) and its selected position (CIdx). The
    // tray's "Select City" menu takes the names while it is empty (see trayCitiesCleared).
    void citiesLoaded(const QStringList& boxNames, int boxPosition);
    // The tray menu's entries are to be made anew at the next citiesLoaded.
    void trayCitiesCleared();
    // A city was added: the settings dialog's boxes (record order) and its current record.
    void citiesAdded(const QStringList& recordNames, int currentRecord);
    // The user confirmed deleting the entry at `boxPosition` of the origin's box; `erased` says
    // whether a record of that name was found and removed. The box selects its first entry.
    void cityDeleted(CityList::Origin origin, int boxPosition, bool erased);
    // Another city was made current from a box or the tray menu and the list is loaded again.
    void currentCityChosen();
    // File > Delete City removed the main window's city; the box shows the first entry now.
    void mainWindowCityDeleted();

private:
    CityListModel() = default;

    QList<QMetaObject::Connection> m_settingsBoxes;
};
