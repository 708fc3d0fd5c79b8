#pragma once

#include "weather/ForecastApiReader.h"
#include "weather/GeoPoint.h"

#include <optional>
#include <QDateTime>
#include <QString>

// The weather service's API answers for a place's grid point and station, kept for a day in
// apipoints.ini beside weatherdata.ini (one section per place, "LAT,LON" as the API is asked), so
// that an update asks only for the forecast, the observation and the alerts.
class ApiPointCache
{
public:
    struct Entry
    {
        ForecastApiReader::Point point;
        QString stationId;
    };

    static constexpr qint64 kLifetimeSeconds = 24 * 60 * 60;

    // The data folder's apipoints.ini.
    static QString FilePath();

    // The entry of a place stored less than a day before `now` (and not in the future).
    static std::optional<Entry> Find(const GeoPoint& place,
                                     const QDateTime& now = QDateTime::currentDateTimeUtc());
    static bool Store(const GeoPoint& place, const Entry& entry,
                      const QDateTime& now = QDateTime::currentDateTimeUtc());
    // Forgets a place (its answers led nowhere).
    static void Forget(const GeoPoint& place);
};
