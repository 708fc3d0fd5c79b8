/*
 * Turns the last weather snapshot into the status command's output in one of three formats,
 * together with its exit code. Build first checks that the snapshot belongs to the current city;
 * if it does not, noData explains why. Otherwise it works out the age and staleness and renders a
 * JSON object, a waybar object with Pango-escaped text, or a plain line. The helpers in the
 * anonymous namespace build the parts: shortLine for the one-line summary, tooltip for the detail
 * lines, and windText and degrees for fragments.
 */
#include "update/StatusReport.h"

#include <algorithm>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using StatusReport::Format;

QString degrees(const QString& value, const QString& unit)
{
    // An empty value gives an empty string instead of a bare "°" and unit, so callers can use
    // isEmpty to skip the part.
    return value.isEmpty() ? QString() : value + QStringLiteral("°") + unit;
}

QString windText(const WeatherSnapshot& s)
{
    if (s.windSpeed.isEmpty())
        return QString();
    QString wind =
        (s.windDirection.isEmpty() ? QString() : s.windDirection + u' ') + s.windSpeed + u' ' + s.speedUnit;
    // A gust of "0" is left out, and the gust reuses the speed unit: "NW", "10", "mph" with gust
    // "18" gives "NW 10 mph, gusts 18 mph".
    if (!s.windGust.isEmpty() && s.windGust != QLatin1String("0"))
        wind += QStringLiteral(", gusts %1 %2").arg(s.windGust, s.speedUnit);
    // Trimming removes the space left after the speed when the unit is empty.
    return wind.trimmed();
}

QString shortLine(const WeatherSnapshot& s)
{
    QString line = degrees(s.temperature, s.temperatureUnit);
    // The conditions get a separating space only when a temperature came before them.
    if (!s.conditions.isEmpty())
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + s.conditions;
    if (s.alertActive)
        line +=
            QStringLiteral(" ⚠ ") + (s.alertHeadline.isEmpty() ? QStringLiteral("Alert") : s.alertHeadline);
    // With no temperature, no conditions and no alert, "?" keeps the status bar module from going
    // blank.
    return line.isEmpty() ? QStringLiteral("?") : line;
}

QString tooltip(const WeatherSnapshot& s, qint64 age, bool stale)
{
    QStringList lines{s.city};
    if (!s.feelsLike.isEmpty())
        lines << QStringLiteral("Feels like %1").arg(degrees(s.feelsLike, s.temperatureUnit));
    if (const QString wind = windText(s); !wind.isEmpty())
        lines << QStringLiteral("Wind %1").arg(wind);
    if (!s.humidity.isEmpty())
        lines << QStringLiteral("Humidity %1%").arg(s.humidity);
    if (s.alertActive)
        lines << QStringLiteral("Alert: %1").arg(s.alertHeadline);
    // AgeText reports anything under a minute as "just now", so ages below 60 seconds get their
    // own wording.
    if (stale)
        lines << QStringLiteral("Data %1 old: is Nimbora running?").arg(StatusReport::AgeText(age));
    else if (age < 60)
        lines << QStringLiteral("Updated just now"); // not "just now ago"
    else
        lines << QStringLiteral("Updated %1 ago").arg(StatusReport::AgeText(age));
    return lines.join(u'\n');
}

// waybar reads "text" and "tooltip" as Pango markup: a plain "&" in a headline blanks the
// module, and a "<" in a downloaded text would be taken for a tag.
QString pangoText(const QString& text)
{
    QString escaped = text;
    // "&" must be replaced first; otherwise the "&" of "&lt;" and "&gt;" would be escaped again
    // into "&amp;lt;".
    escaped.replace(u'&', QLatin1String("&amp;"))
        .replace(u'<', QLatin1String("&lt;"))
        .replace(u'>', QLatin1String("&gt;"));
    return escaped;
}

QString compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

StatusReport::Output noData(const StatusReport::Input& in, Format format)
{
    // A read error takes precedence over the plain "no weather yet" message, and it names the
    // current city only in the latter.
    const QString why = in.readError.isEmpty()
                            ? QStringLiteral("No weather for %1 yet").arg(in.currentCity)
                            : QStringLiteral("The last weather could not be read: %1").arg(in.readError);
    switch (format) {
    case Format::Json:
        // Every format of noData carries the NoData exit code, so scripts can tell missing data
        // from stale data.
        return {compact({{QStringLiteral("available"), false},
                         {QStringLiteral("city"), in.currentCity},
                         {QStringLiteral("message"), why}}),
                StatusReport::NoData};
    case Format::Waybar:
        return {compact({{QStringLiteral("text"), QStringLiteral("–")},
                         {QStringLiteral("tooltip"), pangoText(why)},
                         {QStringLiteral("class"), QStringLiteral("nodata")}}),
                StatusReport::NoData};
    case Format::Text:
        break;
    }
    // The Text format leaves the switch and prints the bare message.
    return {why, StatusReport::NoData};
}

} // namespace

namespace StatusReport {

std::optional<Format> ParseFormat(const QString& name)
{
    if (name == QLatin1String("json"))
        return Format::Json;
    if (name == QLatin1String("waybar"))
        return Format::Waybar;
    if (name == QLatin1String("text"))
        return Format::Text;
    return std::nullopt;
}

QString AgeText(qint64 seconds)
{
    // Integer division floors the age: 119 seconds is "1 min", 3900 seconds is 65 minutes or "1 h
    // 5 min", and 90000 seconds is "1 d", because hours are dropped once the age passes a day.
    const qint64 minutes = seconds / 60;
    if (minutes < 1)
        return QStringLiteral("just now");
    if (minutes < 60)
        return QStringLiteral("%1 min").arg(minutes);
    if (minutes < 24 * 60)
        return minutes % 60 ? QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60)
                            : QStringLiteral("%1 h").arg(minutes / 60);
    return QStringLiteral("%1 d").arg(minutes / (24 * 60));
}

Output Build(const Input& in, Format format)
{
    // A snapshot of another city counts as no data, so after a change of city the previous city's
    // weather is not shown.
    if (!in.snapshot || in.snapshot->city != in.currentCity)
        return noData(in, format);
    const WeatherSnapshot& s = *in.snapshot;
    // A clock set back makes no negative age.
    const qint64 age = std::max<qint64>(0, s.updatedAt.secsTo(in.now));
    // Stale means older than twice the interval: with 5 minutes, 601 seconds is stale and 600 is
    // still fresh; a refreshMinutes of 0 makes any positive age stale.
    const bool stale = age > 2LL * in.refreshMinutes * 60;
    const int code = stale ? Stale : Fresh;

    switch (format) {
    case Format::Json:
        return {
            compact({{QStringLiteral("available"), true},
                     {QStringLiteral("city"), s.city},
                     {QStringLiteral("temperature"), s.temperature},
                     {QStringLiteral("temperatureUnit"), s.temperatureUnit},
                     {QStringLiteral("conditions"), s.conditions},
                     {QStringLiteral("feelsLike"), s.feelsLike},
                     {QStringLiteral("wind"), QJsonObject{{QStringLiteral("speed"), s.windSpeed},
                                                          {QStringLiteral("gust"), s.windGust},
                                                          {QStringLiteral("direction"), s.windDirection},
                                                          {QStringLiteral("unit"), s.speedUnit}}},
                     {QStringLiteral("humidity"), s.humidity},
                     {QStringLiteral("alert"), QJsonObject{{QStringLiteral("active"), s.alertActive},
                                                           {QStringLiteral("headline"), s.alertHeadline}}},
                     {QStringLiteral("updated"), s.updatedAt.toString(Qt::ISODate)},
                     {QStringLiteral("ageSeconds"), age},
                     {QStringLiteral("stale"), stale},
                     {QStringLiteral("refreshMinutes"), in.refreshMinutes}}),
            code};
    case Format::Waybar: {
        QJsonArray classes;
        // "alert" comes first when an alert is active, followed by exactly one of "stale" or
        // "fresh", so bar styles can combine them.
        if (s.alertActive)
            classes.append(QStringLiteral("alert"));
        classes.append(stale ? QStringLiteral("stale") : QStringLiteral("fresh"));
        return {compact({{QStringLiteral("text"), pangoText(shortLine(s))},
                         {QStringLiteral("alt"),
                          s.alertActive ? QStringLiteral("alert") : QStringLiteral("normal")},
                         {QStringLiteral("tooltip"), pangoText(tooltip(s, age, stale))},
                         {QStringLiteral("class"), classes}}),
                code};
    }
    case Format::Text:
        break;
    }
    // The text line shows the age only when stale, for example "72°F Sunny (2 h 5 min old)".
    return {shortLine(s) + (stale ? QStringLiteral(" (%1 old)").arg(AgeText(age)) : QString()), code};
}

} // namespace StatusReport
