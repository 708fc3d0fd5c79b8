/*
 * Fetches today's sunrise and sunset for a city and writes them into a weather record. LookUp
 * picks the source from ServiceAddresses::SunTimesSource. The form path builds a percent-encoded
 * form line from a "City,ST" place name, posts it and scrapes the lines that name Sunrise and
 * Sunset. The other paths read coordinates from the forecast address and ask the JSON service,
 * unless the source is Computed, then fall back to SolarCalculator. Those times travel as minutes
 * after local midnight and are stored as TimeText, and a day with no crossing is noted in
 * SunStays.
 */
#include "weather/SunLookup.h"

#include "base/ErrorLog.h"
#include "base/StatusLine.h"
#include "config/ServiceAddresses.h"
#include "weather/Http.h"
#include "weather/NOAAWeather.h"
#include "weather/SolarCalculator.h"

#include <cmath>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace SunLookup {

QString PlaceName(const QString& sunCity, const QString& city)
{
    // Only a sun-city name with a comma has the "City,ST" shape the form needs; otherwise the
    // display name is tried, and FormLine rejects that too when it has no comma.
    return sunCity.contains(u',') ? sunCity : city;
}

std::optional<QString> FormLine(const QString& placeName, const QDate& date)
{
    const qsizetype comma = placeName.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    // The line is posted as it stands, so the place's own text is percent-encoded: a city name
    // with "&" or "=" cannot add or change fields of the form.
    const auto encoded = [](const QString& part) {
        // Blanks are kept out of percent-encoding so they can become "+", the form encoding of a
        // blank: "St. Louis" becomes "St.+Louis".
        return QString::fromLatin1(QUrl::toPercentEncoding(part, " ")).replace(u' ', u'+');
    };
    const QString cityPart = encoded(placeName.left(comma));
    QString statePart = placeName.mid(comma + 1);
    // Worked example: "Tulsa, OK, USA" leaves " OK, USA" after the first comma, then " OK", then
    // "OK" once blanks go.
    statePart.remove(QStringLiteral(", USA"));
    statePart.remove(u' ');
    statePart = encoded(statePart);
    // The year is padded to four digits, month and day are not; the two-string arg fills %4 with
    // the state and %5 with the city.
    return QStringLiteral("FFX=1&ID=AA&xxy=%1&xxm=%2&xxd=%3&st=%4&place=%5")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month())
        .arg(date.day())
        .arg(statePart, cityPart);
}

Times ParseReply(const QString& reply)
{
    // All three line-end conventions are split on, so a CRLF reply leaves no stray carriage return
    // in a time.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    Times times;
    // "Sunrise  6:59 a.m." becomes "6:59a.m.", the same shape TimeText writes.
    const auto withoutWord = [](QString line, const QString& word) { return line.remove(word).remove(u' '); };
    for (const QString& line : reply.split(lineEnd)) {
        if (line.contains(QLatin1String("Sunset")))
            times.sunset = withoutWord(line, QStringLiteral("Sunset"));
        if (line.contains(QLatin1String("Sunrise")))
            times.sunrise = withoutWord(line, QStringLiteral("Sunrise"));
    }
    return times;
}

} // namespace SunLookup

namespace SunLookup {

namespace {

std::optional<int> roundedMinutes(std::optional<double> minutes)
{
    if (!minutes)
        return std::nullopt;
    // lround rounds halves away from zero: 419.5 minutes becomes 420.
    return static_cast<int>(std::lround(*minutes));
}

void storeTimes(TNOAAWeather& record, const SunTimes& times)
{
    record.Sunrise = times.sunrise ? TimeText(*times.sunrise) : QString();
    record.Sunset = times.sunset ? TimeText(*times.sunset) : QString();
    // No alwaysUp means the sun crosses the horizon today (No); true is Up, false is Down.
    record.SunStays = !times.alwaysUp   ? TNOAAWeather::SunAllDay::No
                      : *times.alwaysUp ? TNOAAWeather::SunAllDay::Up
                                        : TNOAAWeather::SunAllDay::Down;
}

void lookUpByForm(TNOAAWeather& record, const SunPlace& place, const QDate& today)
{
    try {
        const std::optional<QString> form = FormLine(PlaceName(place.sunCity, place.city), today);
        if (!form)
            return;
        const Times times =
            ParseReply(HttpPostForm(ServiceAddresses::SunMoon() + QLatin1String(kServicePath), {*form}));
        record.Sunrise = times.sunrise;
        record.Sunset = times.sunset;
    } catch (const std::exception&) {
        // Any std::exception thrown while posting or parsing lands here, and "NA" replaces both
        // times.
        StatusLine::Show(QStringLiteral("Error: reading sunrise/sunset data"));
        record.Sunrise = QStringLiteral("NA");
        record.Sunset = QStringLiteral("NA");
    }
}

} // namespace

QString ServiceQuery(const QDate& date, const GeoPoint& place, int utcOffsetMinutes)
{
    // The offset goes out as decimal hours: 330 minutes gives "5.5", -300 gives "-5".
    return QStringLiteral("/api/rstt/oneday?date=%1&coords=%2&tz=%3")
        .arg(date.toString(Qt::ISODate), place.apiText(), QString::number(utcOffsetMinutes / 60.0));
}

int UtcOffsetMinutes(const QTimeZone& zone, const QDate& date)
{
    // Noon keeps an early-morning daylight-saving switch from skewing the day's offset;
    // offsetFromUtc is in seconds, hence the division.
    return zone.offsetFromUtc(QDateTime(date, QTime(12, 0), zone)) / 60;
}

SunTimes ComputeSunTimes(const GeoPoint& place, const QDate& date, int utcOffsetMinutes)
{
    const SolarCalculator::SolarDay day =
        SolarCalculator::Compute(date, place.latitude, place.longitude, utcOffsetMinutes);
    SunTimes times{roundedMinutes(day.sunrise), roundedMinutes(day.sunset), QStringLiteral("computed"),
                   std::nullopt};
    // alwaysUp is set only when the calculator reports no crossing, so storeTimes otherwise writes
    // SunAllDay::No.
    if (day.kind != SolarCalculator::SolarDay::Kind::RisesAndSets)
        times.alwaysUp = day.kind == SolarCalculator::SolarDay::Kind::AlwaysUp;
    return times;
}

SunTimes FindSunTimes(const GeoPoint& place, const QDate& date, int utcOffsetMinutes, bool offline)
{
    if (!offline) {
        const QString reply =
            HttpGet(ServiceAddresses::SunMoon() + ServiceQuery(date, place, utcOffsetMinutes));
        // Any reply ParseServiceReply rejects (not JSON, malformed time, self-contradiction) falls
        // through to the computed times.
        if (const std::optional<ServiceDay> day = ParseServiceReply(reply.toUtf8())) {
            SunTimes times{day->sunrise, day->sunset, QStringLiteral("service"), std::nullopt};
            if (day->noCrossing)
                times.alwaysUp = day->alwaysUp;
            return times;
        }
        // An empty reply falls back silently; only a non-empty unusable one is logged.
        if (!reply.isEmpty())
            LogLine(
                QStringLiteral("SUNRISE/SUNSET: the service's reply holds no sun times; computed instead"));
    }
    return ComputeSunTimes(place, date, utcOffsetMinutes);
}

QString TimeText(int minutesAfterMidnight)
{
    // Wraps into one day: -30 gives 1410, which is 23:30 and "11:30p.m."; 1500 gives 60,
    // "1:00a.m.".
    const int minutes = ((minutesAfterMidnight % 1440) + 1440) % 1440;
    const int hours = minutes / 60;
    // Hours 0 and 12 both show as 12, told apart by a.m. and p.m.
    const int clockHour = hours % 12 == 0 ? 12 : hours % 12;
    return QStringLiteral("%1:%2%3")
        .arg(clockHour)
        .arg(minutes % 60, 2, 10, QLatin1Char('0'))
        .arg(hours < 12 ? QLatin1String("a.m.") : QLatin1String("p.m."));
}

int PlaceOffsetMinutes(const SunPlace& place, const QDate& date)
{
    // An explicit offset wins over the zone, which then goes unused.
    return place.utcOffsetMinutes ? *place.utcOffsetMinutes : UtcOffsetMinutes(place.zone, date);
}

QDate PlaceToday(const SunPlace& place, const QDateTime& nowUtc)
{
    if (place.utcOffsetMinutes)
        return nowUtc.addSecs(qint64(*place.utcOffsetMinutes) * 60).date();
    return nowUtc.toTimeZone(place.zone).date();
}

void LookUp(TNOAAWeather& record, const SunPlace& place, const QDate& today)
{
    const ServiceAddresses::SunSource source = ServiceAddresses::SunTimesSource();
    if (source == ServiceAddresses::SunSource::Form) {
        lookUpByForm(record, place, today.isValid() ? today : QDate::currentDate());
        return;
    }
    const std::optional<GeoPoint> point = GeoPoint::FromForecastUrl(place.cityCode);
    // Without coordinates the record is left untouched.
    if (!point)
        return;
    const QDate day = today.isValid() ? today : PlaceToday(place);
    // The service is skipped only when the configured source is Computed.
    storeTimes(record, FindSunTimes(*point, day, PlaceOffsetMinutes(place, day),
                                    source == ServiceAddresses::SunSource::Computed));
}

} // namespace SunLookup
