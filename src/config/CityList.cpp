#include "config/CityList.h"

#include "base/AppGlobals.h"
#include "base/ErrorLog.h"
#include "config/CityListModel.h"
#include "config/CityListViews.h"
#include "config/IniFile.h"
#include "config/Options.h"
#include "config/ServiceAddresses.h"

#include <algorithm>
#include <numeric>
#include <QRegularExpression>

CityRecord CurrentCity;
CityRecord LocationSearchResult;

namespace {

const QString kForecasts = QStringLiteral("Forecasts");
const QString kTotal = QStringLiteral("Total");
const QString kLastIdx = QStringLiteral("LastIdx");
const QString kCIdx = QStringLiteral("CIdx");

const QString kDefaultCityName = QStringLiteral("Dallas,TX");
const QString kDefaultSite = QStringLiteral("FWD");
const QString kDefaultZone = QStringLiteral("KDAL");
// Dallas, Texas; the longitude is the one earlier lists stored for the default city.
const QString kDefaultCityQuery = QStringLiteral("/MapClick.php?lat=32.7767&lon=-96.7652");

// The questions and the search window (the main window; none when headless).
ICityListPrompts* g_prompts = nullptr;
bool g_newInstallation = false;

QString sectionName(int record)
{
    return QStringLiteral("Forecast%1").arg(record);
}

void flush(IniFile& ini)
{
    if (!ini.updateFile())
        LogLine(QStringLiteral("Cannot write %1: %2").arg(ini.path(), ini.errorString()));
}

// The seven keys a search result or the default city brings; ImageName is left alone.
void writeRecord(IniFile& ini, int record, const CityRecord& city)
{
    const QString s = sectionName(record);
    ini.writeString(s, QStringLiteral("City"), city.City);
    ini.writeString(s, QStringLiteral("CityCode"), city.CityCode);
    ini.writeString(s, QStringLiteral("NoaaCity"), city.NoaaCity);
    ini.writeString(s, QStringLiteral("Radar"), city.Radar);
    ini.writeString(s, QStringLiteral("Site"), city.Site);
    ini.writeString(s, QStringLiteral("Zone"), city.Zone);
    ini.writeString(s, QStringLiteral("SunCity"), city.SunCity);
}

QString cityName(const IniFile& ini, int record)
{
    return ini.readString(sectionName(record), QStringLiteral("City"), QString());
}

// The number of records: Total, but never past the last record section the file holds (a
// Total of two billion would otherwise hold the program in a loop over records that do not
// exist). A record missing in between still counts, as it always did; a file without any record
// section gets at most one record per section it has.
int recordCount(const IniFile& ini)
{
    const int total = ini.readInteger(kForecasts, kTotal, 0);
    static const QRegularExpression recordSection(QStringLiteral("^Forecast(\\d{1,9})$"),
                                                  QRegularExpression::CaseInsensitiveOption);
    int end = 0;
    for (const QString& section : ini.sections()) {
        const QRegularExpressionMatch m = recordSection.match(section);
        if (m.hasMatch())
            end = qMax(end, m.captured(1).toInt() + 1);
    }
    return qBound(0, total, end > 0 ? end : static_cast<int>(ini.sections().size()));
}

QStringList cityNames(const IniFile& ini)
{
    QStringList names;
    const int total = recordCount(ini);
    for (int k = 0; k < total; ++k)
        names << cityName(ini, k);
    return names;
}

// Runs the search window; without one (headless) the search counts as cancelled.
bool runSearchWindow()
{
    const bool accepted = g_prompts && g_prompts->runLocationSearch();
    return CityList::IsSearchResultAccepted(accepted);
}

void reportCityChosen()
{
    Q_EMIT CityListModel::Instance().currentCityChosen();
}

// First run (or the last city deleted): a search, or the default city on cancel, as record 0.
void createFirstCity(IniFile& ini)
{
    if (g_prompts)
        g_prompts->closeLoadingWindow();
    g_newInstallation = true;
    if (g_prompts) {
        g_prompts->showInformation(
            QStringLiteral("New Installation Detected\n\nPlease Enter your City on the following Screen\n"));
    }
    bool accepted = runSearchWindow();
    // A cancelled search says what is missing and offers the search again; "No" (or no one to
    // ask) takes the default city.
    while (!accepted && g_prompts && g_prompts->askYesNo(CityList::NoCityQuestion()))
        accepted = runSearchWindow();
    // The modal window may have run other events; work on the file as it is now.
    ini.reload();
    writeRecord(ini, 0, accepted ? LocationSearchResult : CityList::DefaultCity());
    ini.writeInteger(kForecasts, kTotal, 1);
    ini.writeInteger(kForecasts, kLastIdx, 0);
    ini.writeInteger(kForecasts, kCIdx, 0);
    flush(ini);
}

void loadCurrentCity(const IniFile& ini)
{
    const QString s = sectionName(ini.readInteger(kForecasts, kLastIdx, 0));
    auto read = [&](const char* key, const QString& def) {
        return ini.readString(s, QString::fromLatin1(key), def);
    };
    CityRecord city;
    city.City = read("City", kDefaultCityName);
    city.CityCode = read("CityCode", CityList::DefaultCityCode());
    city.Site = read("Site", kDefaultSite);
    city.NoaaCity = read("NoaaCity", city.City);
    city.Zone = read("Zone", kDefaultZone);
    // A record without its own sunrise city keeps the one loaded before.
    city.SunCity = read("SunCity", CurrentCity.SunCity);
    Options.CityRadar = read("Radar", CityList::DefaultRadarAddress());
    Options.CityImageName = read("ImageName", QString());
    CurrentCity = city;
}

} // namespace

namespace CityList {

void SetPrompts(ICityListPrompts* prompts)
{
    g_prompts = prompts;
}

void ResetHooks()
{
    g_prompts = nullptr;
    CityListModel::Instance().disconnect();
}

void LoadCityList()
{
    IniFile ini(FileName());
    // "0 or missing means no list"; a negative count is as empty as 0.
    if (ini.readInteger(kForecasts, kTotal, 0) <= 0)
        createFirstCity(ini);

    Q_EMIT CityListModel::Instance().citiesLoaded(SortedCityNames(cityNames(ini)),
                                                  ini.readInteger(kForecasts, kCIdx, 0));
    loadCurrentCity(ini);
}

QString CurrentCityName()
{
    const IniFile ini(FileName());
    if (ini.readInteger(kForecasts, kTotal, 0) <= 0)
        return kDefaultCityName;
    return ini.readString(sectionName(ini.readInteger(kForecasts, kLastIdx, 0)), QStringLiteral("City"),
                          kDefaultCityName);
}

void ReloadCityList()
{
    Q_EMIT CityListModel::Instance().trayCitiesCleared();
    LoadCityList();
}

void SelectCityByName(const QString& name, int boxPosition)
{
    IniFile ini(FileName());
    const int total = recordCount(ini);
    for (int k = 0; k < total; ++k) {
        if (cityName(ini, k) == name) {
            ini.writeInteger(kForecasts, kLastIdx, k);
            ini.writeInteger(kForecasts, kCIdx, boxPosition);
            flush(ini);
            break;
        }
    }
    if (total > 0) {
        LoadCityList();
        reportCityChosen();
    }
}

void SelectCityByIndex(int n)
{
    IniFile ini(FileName());
    const int total = recordCount(ini);
    // A box with nothing selected passes -1; pointing LastIdx outside the list would make a
    // city current that no box shows.
    if (total <= 0 || n < 0 || n >= total)
        return;
    const QStringList boxNames = SortedCityNames(cityNames(ini));
    const QString name = cityName(ini, n);
    int position = -1;
    for (int i = 0; i < boxNames.size() && position < 0; ++i) {
        if (boxNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            position = i;
    }
    ini.writeInteger(kForecasts, kLastIdx, n);
    ini.writeInteger(kForecasts, kCIdx, position);
    flush(ini);
    LoadCityList();
    reportCityChosen();
}

bool AddCity()
{
    const int n = recordCount(IniFile(FileName()));
    const bool accepted = runSearchWindow();

    IniFile ini(FileName());
    if (accepted) {
        ini.writeInteger(kForecasts, kTotal, n + 1);
        writeRecord(ini, n, LocationSearchResult);
    } else if (n <= 0) {
        writeRecord(ini, 0, DefaultCity());
        ini.writeInteger(kForecasts, kTotal, 1);
    }
    Q_EMIT CityListModel::Instance().citiesAdded(cityNames(ini), ini.readInteger(kForecasts, kLastIdx, 0));
    flush(ini);
    ReloadCityList();
    return accepted;
}

bool DeleteCity(Origin origin, const QString& name, int boxPosition)
{
    bool erased = false;
    if (g_prompts && g_prompts->askYesNo(QStringLiteral("Delete %1?").arg(name))) {
        IniFile ini(FileName());
        const int n = recordCount(ini);
        int d = -1;
        for (int k = 0; k < n; ++k) {
            if (cityName(ini, k) == name)
                d = k; // the last record of that name goes
        }
        if (d >= 0) {
            ini.eraseSection(sectionName(d));
            ini.writeInteger(kForecasts, kTotal, n - 1);
            for (int k = d + 1; k < n; ++k)
                ini.renameSection(sectionName(k), sectionName(k - 1));
            ini.writeInteger(kForecasts, kLastIdx, 0);
            if (origin == Origin::MainWindow)
                ini.writeInteger(kForecasts, kCIdx, 0);
            flush(ini);
            erased = true;
        }
        Q_EMIT CityListModel::Instance().cityDeleted(origin, boxPosition, erased);
        if (origin == Origin::MainWindow)
            Q_EMIT CityListModel::Instance().mainWindowCityDeleted();
    }
    ReloadCityList();
    return erased;
}

QString NoCityQuestion()
{
    return QStringLiteral("No city was chosen. Nimbora shows the weather of a city from your list, "
                          "and the list is empty.\n\nSearch for your city again?\n\nNo starts with %1; "
                          "File > Add City adds your city later.")
        .arg(DefaultCity().NoaaCity);
}

bool NewInstallation()
{
    return g_newInstallation;
}

void ClearNewInstallation()
{
    g_newInstallation = false;
}

QString FileName()
{
    return DataFolder() + QStringLiteral("weatherdata.ini");
}

CityRecord DefaultCity()
{
    CityRecord city;
    city.City = kDefaultCityName;
    city.CityCode = DefaultCityCode();
    city.Site = kDefaultSite;
    city.NoaaCity = kDefaultCityName;
    city.Zone = kDefaultZone;
    city.SunCity = kDefaultCityName;
    return city;
}

QString DefaultCityCode()
{
    return ServiceAddresses::Forecast() + kDefaultCityQuery;
}

QString DefaultRadarAddress()
{
    return ServiceAddresses::NationalMap() + QStringLiteral("/noaa/noaa.gif");
}

QStringList SortedCityNames(const QStringList& names)
{
    QStringList sorted = names;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return sorted;
}

QStringList CityNames()
{
    return cityNames(IniFile(FileName()));
}

bool IsSearchResultAccepted(bool windowAccepted)
{
    return windowAccepted && !LocationSearchResult.CityCode.isEmpty();
}

} // namespace CityList
