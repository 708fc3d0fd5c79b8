/*
 * Keeps the service's point and station answers for each place in an INI file, one section per
 * place named by its API coordinate text. Store replaces a whole section and stamps it with the
 * UTC time of writing. Find rebuilds an entry only while that stamp is less than kLifetimeSeconds
 * old. Forget drops a section so the next Find misses.
 */
#include "weather/ApiPointCache.h"

#include "base/AppGlobals.h"
#include "config/IniFile.h"

namespace {

const QString kFetchedAt = QStringLiteral("FetchedAt");

struct Field
{
    const char* key;
    QString ForecastApiReader::Point::*member;
};

// Find and Store both walk this table, so each string member of Point is read and written under
// the same key; a new string field needs only one row here.
constexpr Field kFields[] = {
    {"Forecast", &ForecastApiReader::Point::forecastUrl},
    {"Stations", &ForecastApiReader::Point::stationsUrl},
    {"TimeZone", &ForecastApiReader::Point::timeZone},
    {"GridId", &ForecastApiReader::Point::gridId},
    {"City", &ForecastApiReader::Point::city},
    {"State", &ForecastApiReader::Point::state},
    {"Radar", &ForecastApiReader::Point::radarStation},
    {"Zone", &ForecastApiReader::Point::forecastZone},
};

} // namespace

QString ApiPointCache::FilePath()
{
    return DataFolder() + QStringLiteral("apipoints.ini");
}

std::optional<ApiPointCache::Entry> ApiPointCache::Find(const GeoPoint& place, const QDateTime& now)
{
    const IniFile ini(FilePath());
    const QString section = place.apiText();
    const QDateTime fetched =
        QDateTime::fromString(ini.readString(section, kFetchedAt, QString()), Qt::ISODate);
    // With kLifetimeSeconds at 86400, a stamp 86399 seconds old is still used and one exactly
    // 86400 seconds old is not; a stamp later than now is refused too.
    if (!fetched.isValid() || fetched > now || fetched.secsTo(now) >= kLifetimeSeconds)
        return std::nullopt;
    Entry entry;
    for (const Field& field : kFields)
        entry.point.*field.member = ini.readString(section, QLatin1String(field.key), QString());
    entry.point.gridX = ini.readInteger(section, QStringLiteral("GridX"), 0);
    entry.point.gridY = ini.readInteger(section, QStringLiteral("GridY"), 0);
    entry.stationId = ini.readString(section, QStringLiteral("Station"), QString());
    // Without a forecast link or a station the entry cannot serve an update, so it counts as
    // missing.
    if (entry.point.forecastUrl.isEmpty() || entry.stationId.isEmpty())
        return std::nullopt;
    return entry;
}

bool ApiPointCache::Store(const GeoPoint& place, const Entry& entry, const QDateTime& now)
{
    IniFile ini(FilePath());
    const QString section = place.apiText();
    // Erasing first keeps keys of an older entry from outliving the new one.
    ini.eraseSection(section);
    ini.writeString(section, kFetchedAt, now.toUTC().toString(Qt::ISODate));
    for (const Field& field : kFields)
        ini.writeString(section, QLatin1String(field.key), entry.point.*field.member);
    ini.writeInteger(section, QStringLiteral("GridX"), entry.point.gridX);
    ini.writeInteger(section, QStringLiteral("GridY"), entry.point.gridY);
    ini.writeString(section, QStringLiteral("Station"), entry.stationId);
    return ini.updateFile();
}

void ApiPointCache::Forget(const GeoPoint& place)
{
    IniFile ini(FilePath());
    // Nothing to drop: the file is not rewritten.
    if (!ini.sectionExists(place.apiText()))
        return;
    ini.eraseSection(place.apiText());
    ini.updateFile();
}
