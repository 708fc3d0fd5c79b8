#pragma once

#include "config/CityListModel.h"

#include <QString>
#include <QStringList>

class ICityListPrompts;

// One city of weatherdata.ini (section "Forecast<n>"). The field names are the INI key names.
struct CityRecord
{
    QString City;      // the user's friendly name; the text shown in boxes and menus
    QString CityCode;  // forecast page address: <forecast host>/MapClick.php?lat=..&lon=..
    QString Radar;     // address of the image linked to the city
    QString ImageName; // caption of that image (only the image catalogue writes it)
    QString Site;      // forecast office code, upper case ("FWD")
    QString NoaaCity;  // place name as the location search found it
    QString Zone;      // observation station code ("KDAL")
    QString SunCity;   // "City, ST" for the sunrise and sunset lookup

    bool operator==(const CityRecord&) const = default;
};

// The current city, reloaded from weatherdata.ini before every update. Radar and ImageName stay
// empty here: the loaded values go to the options record (CityRadar, CityImageName).
extern CityRecord CurrentCity;

// What the location search window found last. The fields outlive the window's uses; a search
// empties CityCode when it starts. A caller accepts it only when the window closed with its OK
// result and CityCode is non-empty (see CityList::IsSearchResultAccepted).
extern CityRecord LocationSearchResult;

// The user's list of cities in DataFolder()/weatherdata.ini and the choice of the current city.
//
// Section [Forecasts] holds Total, LastIdx (record of the current city) and CIdx (its position in
// the main window's alphabetically sorted box); records are [Forecast0] .. [Forecast<Total-1>].
// Every operation opens the file, works, and flushes before it returns, so an update started
// afterwards sees the change. What changed goes out as signals of CityListModel, which the
// windows' boxes and menu bind to. Questions and the search window go through the prompts; they
// may be left unset (headless use), and an unset search window counts as cancelled.
namespace CityList {

void SetPrompts(ICityListPrompts* prompts);
// Removes the prompts and every connection to CityListModel's signals (tests, and the main
// window when it closes).
void ResetHooks();

// The current city's name as LoadCityList would load it, without touching the list or any
// window: the default city's name while the list is empty.
QString CurrentCityName();
// Reads the list, creates the first city when the list is empty (first run), emits citiesLoaded
// (the main box, the tray sub-menu and CIdx) and loads CurrentCity from LastIdx.
void LoadCityList();
// Emits trayCitiesCleared, then LoadCityList.
void ReloadCityList();
// Makes the first record whose City equals `name` current, storing `boxPosition` as CIdx, then
// loads the list and emits CityListModel::currentCityChosen (also when nothing matched, as long
// as the list has cities).
void SelectCityByName(const QString& name, int boxPosition);
// Makes record n current (the settings dialog's box is in record order), then loads the list
// and emits CityListModel::currentCityChosen. Does nothing while the list is empty.
void SelectCityByIndex(int n);
// Runs the search window and appends an accepted result; on the first city a cancel still adds
// the default city. Emits citiesAdded and reloads the list. Returns whether a search result was
// added.
bool AddCity();
// Asks, deletes the last record named `name` (the entry at `boxPosition` of the box that ran the
// command), renumbers the records after it, emits cityDeleted (and, from the main window,
// mainWindowCityDeleted) and reloads the list. Returns whether a record was erased.
bool DeleteCity(Origin origin, const QString& name, int boxPosition);

// Asked when the first run's search was cancelled: Yes opens the search again, No takes the
// default city.
QString NoCityQuestion();

// Set by the first-run flow of LoadCityList; the main window opens the settings dialog once and
// clears it.
bool NewInstallation();
void ClearNewInstallation();

// DataFolder() + "weatherdata.ini".
QString FileName();
// The city written when a first record must be made without a search result.
CityRecord DefaultCity();
// The forecast page address of the default city.
QString DefaultCityCode();
// The weather service's national map image, the default linked image.
QString DefaultRadarAddress();
// The main box order of the given names (alphabetical, ignoring case; equal names keep their order).
QStringList SortedCityNames(const QStringList& names);
// The City of every record, in record order (the settings dialog's box).
QStringList CityNames();
bool IsSearchResultAccepted(bool windowAccepted);

} // namespace CityList

using CityList::AddCity;
using CityList::DeleteCity;
using CityList::LoadCityList;
using CityList::ReloadCityList;
using CityList::SelectCityByIndex;
using CityList::SelectCityByName;
