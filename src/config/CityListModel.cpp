/*
 * Holds one program-wide model and wires each view to its signals through lambdas that live only
 * as long as the given context object. The main box and tray bindings simply add connections.
 * Settings-box connections are kept in m_settingsBoxes, so each new binding drops the one before.
 */
#include "config/CityListModel.h"

#include "config/CityList.h"
#include "config/CityListViews.h"

CityListModel& CityListModel::Instance()
{
    static CityListModel model;
    return model;
}

void CityListModel::bindMainBox(ICityBox* box, QObject* context)
{
    connect(this, &CityListModel::citiesLoaded, context, [box](const QStringList& names, int position) {
        box->setCityItems(names);
        box->selectCity(position);
    });
    connect(this, &CityListModel::cityDeleted, context,
            [box](CityList::Origin origin, int position, bool erased) {
                // Deletions started in the settings dialog go to that dialog's own binding, so the
                // main box ignores them.
                if (origin != CityList::Origin::MainWindow)
                    return;
                if (erased)
                    box->removeCity(position);
                // This runs even when nothing was erased, so the box always ends on its first
                // entry.
                box->selectCity(0);
            });
}

void CityListModel::bindTrayMenu(ITrayCityMenu* menu, QObject* context)
{
    // The menu keeps its entries across the loads of every update; only a change of the list
    // (ReloadCityList) makes them anew.
    connect(this, &CityListModel::citiesLoaded, context, [menu](const QStringList& names) {
        if (menu->cityEntryCount() != 0)
            return;
        // The tag is the position plus 1: for example, the third sorted name (i = 2) gets tag 3.
        for (int i = 0; i < names.size(); ++i)
            menu->addCityEntry(names.at(i), i + 1);
    });
    connect(this, &CityListModel::trayCitiesCleared, context, [menu] { menu->clearCityEntries(); });
}

void CityListModel::bindSettingsBoxes(ISettingsCityBoxes* boxes, QObject* context)
{
    // Without this, a dialog shown twice would handle every signal twice.
    for (const QMetaObject::Connection& c : std::as_const(m_settingsBoxes))
        disconnect(c);
    m_settingsBoxes.clear();
    m_settingsBoxes << connect(this, &CityListModel::citiesAdded, context,
                               [boxes](const QStringList& names, int current) {
                                   boxes->setCityItems(names);
                                   boxes->selectCity(current);
                                   boxes->setAlertCityItems(names);
                               });
    m_settingsBoxes << connect(this, &CityListModel::cityDeleted, context,
                               [boxes](CityList::Origin origin, int position, bool erased) {
                                   if (origin != CityList::Origin::SettingsDialog)
                                       return;
                                   if (erased) {
                                       boxes->removeCity(position);
                                       boxes->setCityDeleted();
                                   }
                                   boxes->selectCity(0);
                                   // The names are read again from the file, which DeleteCity has
                                   // already flushed, so the alert box gets the records in their
                                   // new order.
                                   boxes->setAlertCityItems(CityList::CityNames());
                               });
}
