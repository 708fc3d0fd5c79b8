#pragma once

#include "weather/DwmlReader.h"
#include "weather/NOAAWeather.h"

#include <optional>
#include <QByteArray>
#include <QString>
#include <QTimeZone>

// Reading the weather service's JSON API replies (GeoJSON) into the same weather record and
// forecast periods the DWML reader fills, with the same units, rounding and rules. Pure: no
// network, no settings; each reader either succeeds or leaves its output untouched and says why.
namespace ForecastApiReader {

// Replies larger than this are refused unread (real ones are under 130 KB).
constexpr qsizetype MaxReplyBytes = 4 * 1024 * 1024;

// What /points/{lat},{lon} tells about a place.
struct Point
{
    QString forecastUrl; // 12-hour periods
    QString stationsUrl; // observation stations near the grid point
    QString timeZone;    // IANA name, "America/New_York"
    QString gridId;      // forecast office, "RAH"
    int gridX = 0;
    int gridY = 0;
    QString city;         // nearest place, "Durham"
    QString state;        // "NC"
    QString radarStation; // "KRAX"
    QString forecastZone; // zone address
};

// The result of one reader: the value, or the reason it could not be read.
template <typename T> struct Read
{
    std::optional<T> value;
    QString error;
    explicit operator bool() const { return value.has_value(); }
};

Read<Point> ReadPoint(const QByteArray& json);

// The first station of a /gridpoints/{wfo}/{x},{y}/stations collection ("KTDF").
Read<QString> ReadFirstStation(const QByteArray& json);

// The periods of /gridpoints/{wfo}/{x},{y}/forecast, at most MaxForecastPeriods. Temperatures in
// the forecast's own unit, converted to whole °C in metric mode when given in °F (and the other
// way round).
Read<ForecastPeriods> ReadForecast(const QByteArray& json, bool metric);

// What the observation reader needs besides the reply.
struct ObservationOptions
{
    DwmlReadOptions dwml;                         // metric mode, current city, kept values
    QTimeZone zone = QTimeZone::systemTimeZone(); // shows the observation time in the city's zone
};

// The current conditions of /stations/{id}/observations/latest into a copy of `record`: the
// measured fields, trend, compass point, feels-like, icon and observation time. Missing values
// (the API's nulls) become "NA" ("" for WindSpeed), as in the DWML document; a value in a unit
// this reader does not know is treated as missing and named in `warnings`.
struct Observation
{
    TNOAAWeather record;
    QStringList warnings;
};
Read<Observation> ReadObservation(const QByteArray& json, const TNOAAWeather& record,
                                  const ObservationOptions& options);

// Active alerts of /alerts/active?point=... as the hazard page the alert check reads: one
// "<pre>" block holding each alert's headline, description and instruction as plain text,
// alerts separated by "$$". No alerts: an empty text and headline.
struct Alerts
{
    int count = 0;
    QString headline;   // the first alert's headline (its event when it has none)
    QString hazardPage; // empty when there is no alert
};
Read<Alerts> ReadAlerts(const QByteArray& json);

// The icon pack's name for an API icon address: ".../icons/land/night/rain_showers,40?size=medium"
// gives "nshra40". The first condition of a two-part icon is used; "na" when it names none.
QString IconName(const QString& iconUrl);

} // namespace ForecastApiReader

namespace ForecastApiReader {

// As the DWML reading does with its first period: without a condition icon the record takes the
// first period's icon, and without a condition text that period's summary too.
void ApplyFirstPeriod(TNOAAWeather& record, const ForecastPeriods& periods);

} // namespace ForecastApiReader
