#pragma once

#include <QObject>

// What the city list tells the rest of the program. The operations are in CityList (the file
// weatherdata.ini); this object carries their news, so that the city list needs to know nothing
// of the weather update or of the main window: the weather session answers a chosen city with
// an update, the main window answers a deleted city by making the box's entry current.
class CityListModel : public QObject
{
    Q_OBJECT
public:
    static CityListModel& Instance();

Q_SIGNALS:
    // Another city was made current from a box or the tray menu and the list is loaded again.
    void currentCityChosen();
    // File > Delete City removed the main window's city; the box shows the first entry now.
    void mainWindowCityDeleted();

private:
    CityListModel() = default;
};
