#pragma once

#include "weather/DwmlReader.h"
#include "weather/GeoPoint.h"
#include "weather/NOAAWeather.h"

#include <QByteArray>
#include <QString>
#include <QTimeZone>

// The weather service's JSON API as the second forecast source: the grid point (cached for a
// day, see ApiPointCache), the 12-hour forecast, the latest observation and the active alerts,
// read into the same record and periods the DWML document gives. Every address is asked below
// [Services] WeatherApi, also those the point reply names (their path is kept, their host is
// not), with the User-Agent naming the program and its contact.
namespace ForecastApiSource {

struct Result
{
    bool succeeded = false;
    QString error; // why it failed, for the error log
    ForecastPeriods periods;
    QByteArray hazardPage; // the active alerts as a hazard page; empty when there are none
    QStringList notes;     // things worth a log line that did not stop the update
};

// Fetches everything for the place and, only when the forecast and the observation were both
// read, fills `record` (the unit fields and CityName set by the caller stay); the record is left
// as it was otherwise.
Result Fetch(const GeoPoint& place, TNOAAWeather& record, const DwmlReadOptions& options);

// The time zone the API gave for the place when its point is cached; nothing when it is not
// cached or names no zone this machine knows.
std::optional<QTimeZone> CachedZone(const GeoPoint& place);

// A reply address moved below the configured API base: its path and query only.
QString ApiAddress(const QString& replyAddress);

} // namespace ForecastApiSource
