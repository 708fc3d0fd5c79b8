/*
 * Fetches one place's weather through the JSON API in a fixed order: the grid point and its first
 * station (from ApiPointCache, or two requests that are then cached), the forecast, the latest
 * observation and the active alerts, each as a blocking GET through apiGet. If the point, forecast
 * or observation cannot be read, Fetch returns a Result whose error names the step, and it does so
 * before `record` is touched. A failed alerts read only adds a note. Addresses taken from replies
 * go through ApiAddress, so every request stays below the configured base. The cache is the only
 * state kept between calls: it is filled after a fresh point read and emptied when the forecast
 * cannot be read.
 */
#include "weather/ForecastApiSource.h"

#include "config/ServiceAddresses.h"
#include "weather/ApiPointCache.h"
#include "weather/ForecastApiReader.h"
#include "weather/HttpGetClient.h"

#include <QUrl>

namespace ForecastApiSource {

namespace {

// Each call builds its own client, so a request shares only the process-wide GET busy flag with
// the others. While another GET runs, the reader is handed an empty reply.
QByteArray apiGet(const QString& address)
{
    HttpGetClient client;
    client.setUserAgent(ServiceAddresses::ApiUserAgent());
    client.setAccept(QStringLiteral("application/geo+json"));
    return client.get(address).toUtf8();
}

// Gives a Result with succeeded still false and empty periods, whose error reads "step: reason",
// for example "API forecast: " followed by the reader's reason.
Result failure(const QString& step, const QString& error)
{
    Result result;
    result.error = step + QStringLiteral(": ") + error;
    return result;
}

// An empty or unknown zone name falls back to the machine's zone, so the observation time is still
// shown in some zone.
QTimeZone zoneNamed(const QString& name)
{
    const QTimeZone zone(name.toUtf8());
    return zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

// The point and station of a place, from the cache or asked anew (and then cached).
ForecastApiReader::Read<ApiPointCache::Entry> pointOf(const GeoPoint& place)
{
    // A cache hit skips both the point and the stations requests and carries an empty error.
    if (std::optional<ApiPointCache::Entry> cached = ApiPointCache::Find(place))
        return {cached, QString()};
    const auto point = ForecastApiReader::ReadPoint(
        apiGet(ServiceAddresses::WeatherApi() + QStringLiteral("/points/") + place.apiText()));
    if (!point)
        return {std::nullopt, QStringLiteral("point: ") + point.error};
    // The stations address comes from the point reply and is moved below the configured base. Only
    // its first station is kept.
    const auto station = ForecastApiReader::ReadFirstStation(apiGet(ApiAddress(point.value->stationsUrl)));
    if (!station)
        return {std::nullopt, QStringLiteral("stations: ") + station.error};
    // Stored only after both reads succeed, so the cache never holds a point without a station.
    ApiPointCache::Entry entry{*point.value, *station.value};
    ApiPointCache::Store(place, entry);
    return {entry, QString()};
}

} // namespace

QString ApiAddress(const QString& replyAddress)
{
    const QUrl url(replyAddress);
    QString path = url.path(QUrl::FullyEncoded);
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    return ServiceAddresses::WeatherApi() + path +
           (url.hasQuery() ? u'?' + url.query(QUrl::FullyEncoded) : QString());
}

// Looks only at the cache and never asks the network.
std::optional<QTimeZone> CachedZone(const GeoPoint& place)
{
    const std::optional<ApiPointCache::Entry> cached = ApiPointCache::Find(place);
    if (!cached)
        return std::nullopt;
    const QTimeZone zone(cached->point.timeZone.toUtf8());
    return zone.isValid() ? std::optional<QTimeZone>(zone) : std::nullopt;
}

Result Fetch(const GeoPoint& place, TNOAAWeather& record, const DwmlReadOptions& options)
{
    const auto entry = pointOf(place);
    if (!entry)
        return failure(QStringLiteral("API"), entry.error);

    const auto periods =
        ForecastApiReader::ReadForecast(apiGet(ApiAddress(entry.value->point.forecastUrl)), options.metric);
    if (!periods) {
        // The grid may have moved: ask for the point again next time.
        ApiPointCache::Forget(place);
        return failure(QStringLiteral("API forecast"), periods.error);
    }

    // The station id is percent-encoded so that a "/" or "?" in it cannot change the path.
    const QString observationAddress = ServiceAddresses::WeatherApi() + QStringLiteral("/stations/") +
                                       QString::fromUtf8(QUrl::toPercentEncoding(entry.value->stationId)) +
                                       QStringLiteral("/observations/latest");
    // The reader fills a copy of `record`, and that copy is assigned back only further down, after
    // the last failing return.
    const auto observation = ForecastApiReader::ReadObservation(
        apiGet(observationAddress), record, {options, zoneNamed(entry.value->point.timeZone)});
    if (!observation)
        return failure(QStringLiteral("API observation"), observation.error);

    Result result;
    result.succeeded = true;
    result.periods = *periods.value;
    for (const QString& warning : observation.value->warnings)
        result.notes << QStringLiteral("API observation: ") + warning;

    // Alerts are optional: a failure becomes a note, hazardPage stays empty and AlertHeadline
    // keeps its old value.
    const auto alerts = ForecastApiReader::ReadAlerts(
        apiGet(ServiceAddresses::WeatherApi() + QStringLiteral("/alerts/active?point=") + place.apiText()));
    if (alerts)
        result.hazardPage = alerts.value->hazardPage.toUtf8();
    else
        result.notes << QStringLiteral("API alerts: ") + alerts.error;

    record = observation.value->record;
    record.Latitude = GeoPoint::DegreesText(place.latitude);
    record.Longitude = GeoPoint::DegreesText(place.longitude);
    // Example: an empty area with city "Durham" and state "NC" becomes "Durham, NC".
    if (record.AreaDescription.isEmpty() && !entry.value->point.city.isEmpty())
        record.AreaDescription = entry.value->point.city + QStringLiteral(", ") + entry.value->point.state;
    record.MoreInfoUrl = ServiceAddresses::Forecast() + QStringLiteral("/MapClick.php?lat=") +
                         record.Latitude + QStringLiteral("&lon=") + record.Longitude;
    if (alerts)
        record.AlertHeadline = alerts.value->headline;
    // Runs last, so it sees the observation's icon and text and fills only what the observation
    // left empty.
    ForecastApiReader::ApplyFirstPeriod(record, result.periods);
    return result;
}

} // namespace ForecastApiSource
