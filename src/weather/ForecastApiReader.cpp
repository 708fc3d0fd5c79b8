/*
 * Turns the JSON replies of the forecast API (a point, a station list, a forecast, an observation
 * and an alert list) into the record, periods and hazard page that the DWML reading also fills.
 * Every reader first passes the reply through parseObject, which bounds its size and requires a
 * JSON object, or through featureProperties, which also requires a "properties" object. Texts go
 * through textOf so they stay on one line. Quantities turns measured values into °F, mph and
 * inches, or °C, km/h and mb in metric mode, and collects unknown units as warnings.
 * ApplyFirstPeriod needs a record that has already been read and a list of periods.
 */
#include "weather/ForecastApiReader.h"

#include "base/DownloadedText.h"

#include <array>
#include <cmath>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace ForecastApiReader {

namespace {

// The reply as a JSON object, or the reason it is not one.
Read<QJsonObject> parseObject(const QByteArray& json)
{
    // An empty reply gets its own message instead of a parse error, and the size is checked before
    // parsing so an oversized reply is never parsed.
    if (json.isEmpty())
        return {std::nullopt, QStringLiteral("the reply is empty")};
    if (json.size() > MaxReplyBytes)
        return {std::nullopt, QStringLiteral("the reply is larger than %1 bytes").arg(MaxReplyBytes)};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return {std::nullopt, QStringLiteral("the reply is not JSON (%1 at offset %2)")
                                  .arg(error.errorString())
                                  .arg(error.offset)};
    // Arrays and bare values are valid JSON, but every reader here needs an object, so they are
    // refused.
    if (!document.isObject())
        return {std::nullopt, QStringLiteral("the reply is not a JSON object")};
    return {document.object(), QString()};
}

// The "properties" object of a GeoJSON feature.
Read<QJsonObject> featureProperties(const QByteArray& json)
{
    Read<QJsonObject> object = parseObject(json);
    if (!object)
        return object;
    // This is reached only when parseObject returned an object, so the optional value can be
    // dereferenced.
    const QJsonValue properties = object.value->value(u"properties");
    if (!properties.isObject())
        return {std::nullopt, QStringLiteral("the reply has no properties")};
    return {properties.toObject(), QString()};
}

// A text value of the reply as one line: no control character reaches a page or a terminal.
QString textOf(const QJsonValue& value)
{
    return DownloadedText::SingleLine(value.toString());
}

// Rounds to the nearest whole number, halves to the even neighbour (as the DWML reading does).
qint64 roundEven(double value)
{
    // std::nearbyint uses the current rounding mode, which by default rounds to nearest with ties
    // to even: 2.5 gives 2, 3.5 gives 4.
    return static_cast<qint64>(std::nearbyint(value));
}

bool isUsable(double value)
{
    // Refusing NaN, infinities and magnitudes of 1e9 or more keeps the later cast to qint64 in
    // roundEven within range.
    return std::isfinite(value) && std::fabs(value) < 1.0e9;
}

// One measured quantity { "unitCode": "wmoUnit:degC", "value": 12 }: its value converted by
// the first matching unit's function; nothing when the value is null or the unit unknown.
struct Unit
{
    const char* code;
    double (*toWanted)(double);
};

class Quantities
{
public:
    explicit Quantities(const QJsonObject& properties) : m_properties(properties) {}

    // Returns nothing, and warns nothing, when the quantity or its number is missing, as a JSON
    // null is. The unit prefix is stripped, so "wmoUnit:degC" is compared as "degC". Only an
    // unrecognised unit adds a warning, for example temperature in unknown unit "K".
    template <size_t N> std::optional<double> value(const char* name, const std::array<Unit, N>& units)
    {
        const QJsonValue quantity = m_properties.value(QLatin1String(name));
        if (!quantity.isObject())
            return std::nullopt;
        const QJsonValue value = quantity[u"value"];
        if (!value.isDouble() || !isUsable(value.toDouble()))
            return std::nullopt;
        QString code = quantity[u"unitCode"].toString();
        code.remove(QLatin1String("wmoUnit:")).remove(QLatin1String("unit:"));
        for (const Unit& unit : units)
            if (code == QLatin1String(unit.code))
                return unit.toWanted(value.toDouble());
        warnings << QStringLiteral("%1 in unknown unit \"%2\"").arg(QLatin1String(name), code);
        return std::nullopt;
    }

    // Gathers warnings over every value call on this object; ReadObservation hands them back with
    // its result.
    QStringList warnings;

private:
    QJsonObject m_properties;
};

// Marks a missing measurement; ApplyFirstPeriod compares Conditions against it.
const QString kMissing = QStringLiteral("NA");

QString wholeOrMissing(std::optional<double> value)
{
    return value ? QString::number(roundEven(*value)) : kMissing;
}

QString twoDecimalsOrMissing(std::optional<double> value)
{
    // Gives visibility two decimals: 16093.44 m read in non-metric mode gives "10.00".
    return value ? QString::number(*value, 'f', 2) : kMissing;
}

double identity(double v)
{
    return v;
}

// Temperatures: wanted in °F, or °C in metric mode.
std::array<Unit, 2> temperatureUnits(bool metric)
{
    // The lambdas capture nothing, so they convert to the plain function pointer in Unit. For
    // example, 20 degC read in non-metric mode gives 20·9/5+32 = 68.
    if (metric)
        return {Unit{"degC", identity}, Unit{"degF", [](double f) { return (f - 32.0) * 5.0 / 9.0; }}};
    return {Unit{"degC", [](double c) { return c * 9.0 / 5.0 + 32.0; }}, Unit{"degF", identity}};
}

// Speeds: wanted in mph, or km/h in metric mode.
std::array<Unit, 3> speedUnits(bool metric)
{
    // Worked values in metric mode: 10 m/s gives 36 km/h and 10 kt gives 18.52 km/h. In non-metric
    // mode 10 kt gives about 11.51 mph.
    if (metric)
        return {Unit{"km_h-1", identity}, Unit{"m_s-1", [](double v) { return v * 3.6; }},
                Unit{"kt", [](double v) { return v * 1.852; }}};
    return {Unit{"km_h-1", [](double v) { return v / 1.609344; }},
            Unit{"m_s-1", [](double v) { return v * 3.6 / 1.609344; }},
            Unit{"kt", [](double v) { return v * 1.15078; }}};
}

QString observationTime(const QString& timestamp, const QTimeZone& zone)
{
    // An unparsable stamp gives empty text, which ReadObservation treats as an error. An invalid
    // zone keeps the offset the stamp carries.
    QDateTime time = QDateTime::fromString(timestamp, Qt::ISODate);
    if (!time.isValid())
        return QString();
    if (zone.isValid())
        time = time.toTimeZone(zone);
    return time.toString(Qt::ISODate);
}

// The pack's names of the API's conditions; the night variant adds "n" (after "hi_" for the
// pictures of the Hawaiian set).
QString packName(const QString& condition)
{
    static const std::pair<const char*, const char*> names[] = {
        {"skc", "skc"},
        {"few", "few"},
        {"sct", "sct"},
        {"bkn", "bkn"},
        {"ovc", "ovc"},
        {"wind_skc", "wind_skc"},
        {"wind_few", "wind_few"},
        {"wind_sct", "wind_sct"},
        {"wind_bkn", "wind_bkn"},
        {"wind_ovc", "wind_ovc"},
        {"snow", "sn"},
        {"rain_snow", "ra_sn"},
        {"rain_sleet", "raip"},
        {"snow_sleet", "snip"},
        {"fzra", "fzra"},
        {"rain_fzra", "ra_fzra"},
        {"snow_fzra", "fzra_sn"},
        {"sleet", "ip"},
        {"rain", "ra"},
        {"rain_showers", "shra"},
        {"rain_showers_hi", "hi_shwrs"},
        {"tsra", "tsra"},
        {"tsra_sct", "scttsra"},
        {"tsra_hi", "hi_tsra"},
        {"tornado", "tor"},
        {"hurricane", "hur_warn"},
        {"tropical_storm", "ts_warn"},
        {"dust", "du"},
        {"smoke", "fu"},
        {"haze", "hz"},
        {"hot", "hot"},
        {"cold", "cold"},
        {"blizzard", "blizzard"},
        {"fog", "fg"},
    };
    // The table is searched in order for an exact match; an unknown condition gives empty text,
    // which IconName turns into "na".
    for (const auto& [api, pack] : names)
        if (condition == QLatin1String(api))
            return QLatin1String(pack);
    return QString();
}

} // namespace

// Traced: ".../icons/land/night/rain_showers,40/tsra,60?size=medium" splits into segments ending
// "night", "rain_showers,40", "tsra,60". Only the segment after "night" is read, so the name is
// "shra", then "nshra", then "nshra40". The query is not part of the path and is ignored.
QString IconName(const QString& iconUrl)
{
    // .../icons/land/{day|night}/{condition[,probability]}[/{condition[,probability]}]?size=...
    const QStringList segments = QUrl(iconUrl).path().split(u'/', Qt::SkipEmptyParts);
    // "night" is looked for before "day", so it wins when a path holds both.
    const qsizetype timeIndex = segments.indexOf(QStringLiteral("night")) >= 0
                                    ? segments.indexOf(QStringLiteral("night"))
                                    : segments.indexOf(QStringLiteral("day"));
    if (timeIndex < 0 || timeIndex + 1 >= segments.size())
        return QStringLiteral("na");
    const bool night = segments.at(timeIndex) == QLatin1String("night");
    const QStringList parts = segments.at(timeIndex + 1).split(u',');
    QString name = packName(parts.first());
    if (name.isEmpty())
        return QStringLiteral("na");
    if (night)
        name.insert(name.startsWith(QLatin1String("hi_")) ? 3 : 0, u'n');
    // The pack has pictures for every ten per cent.
    bool ok = false;
    // A missing, non-numeric or out-of-range probability adds nothing. Otherwise it is rounded to
    // tens with a floor of 10: 5 gives 10, 25 gives 20 (2.5 rounds to even) and 35 gives 40.
    const int probability = parts.size() > 1 ? parts.at(1).toInt(&ok) : 0;
    if (ok && probability > 0 && probability <= 100)
        name += QString::number(std::max<qint64>(10, roundEven(probability / 10.0) * 10));
    return name;
}

void ApplyFirstPeriod(TNOAAWeather& record, const ForecastPeriods& periods)
{
    // Acts only when the observation had no icon ("na") and the first period has one. Conditions
    // are replaced only when they are still "NA".
    if (periods.isEmpty() || periods.first().PeriodIcon == QLatin1String("na") ||
        record.IconName != QLatin1String("na"))
        return;
    record.IconName = periods.first().PeriodIcon;
    if (record.Conditions == kMissing)
        record.Conditions = periods.first().PeriodSummary;
}

Read<Point> ReadPoint(const QByteArray& json)
{
    const Read<QJsonObject> properties = featureProperties(json);
    if (!properties)
        return {std::nullopt, properties.error};
    const QJsonObject& p = *properties.value;
    Point point;
    point.forecastUrl = textOf(p.value(u"forecast"));
    point.stationsUrl = textOf(p.value(u"observationStations"));
    point.timeZone = textOf(p.value(u"timeZone"));
    point.gridId = textOf(p.value(u"gridId"));
    // toInt gives 0 when the grid value is missing or not a number.
    point.gridX = p.value(u"gridX").toInt();
    point.gridY = p.value(u"gridY").toInt();
    // Indexing into missing keys yields undefined values, so a point without relativeLocation gets
    // an empty city and state instead of failing.
    const QJsonValue relative = p.value(u"relativeLocation")[u"properties"];
    point.city = textOf(relative[u"city"]);
    point.state = textOf(relative[u"state"]);
    point.radarStation = textOf(p.value(u"radarStation"));
    point.forecastZone = textOf(p.value(u"forecastZone"));
    // Only the forecast and stations addresses are required; every other field may stay empty.
    if (point.forecastUrl.isEmpty() || point.stationsUrl.isEmpty())
        return {std::nullopt, QStringLiteral("the point has no forecast or stations address")};
    return {point, QString()};
}

Read<QString> ReadFirstStation(const QByteArray& json)
{
    const Read<QJsonObject> object = parseObject(json);
    if (!object)
        return {std::nullopt, object.error};
    for (const QJsonValue feature : object.value->value(u"features").toArray()) {
        const QString id = textOf(feature[u"properties"][u"stationIdentifier"]);
        // An identifier containing '/' or '?' is skipped and the next feature tried; when none is
        // left the whole list fails.
        if (!id.isEmpty() && !id.contains(u'/') && !id.contains(u'?'))
            return {id, QString()};
    }
    return {std::nullopt, QStringLiteral("the list names no observation station")};
}

Read<ForecastPeriods> ReadForecast(const QByteArray& json, bool metric)
{
    const Read<QJsonObject> properties = featureProperties(json);
    if (!properties)
        return {std::nullopt, properties.error};
    const QJsonArray list = properties.value->value(u"periods").toArray();
    if (list.isEmpty())
        return {std::nullopt, QStringLiteral("the forecast has no periods")};
    ForecastPeriods periods;
    for (const QJsonValue entry : list) {
        // Periods after the first MaxForecastPeriods are dropped unread.
        if (periods.size() == MaxForecastPeriods)
            break;
        const QJsonValue temperature = entry[u"temperature"];
        // One period without a usable temperature fails the whole forecast, and the periods read
        // so far are discarded; the number in the message counts from 1.
        if (!entry.isObject() || !temperature.isDouble() || !isUsable(temperature.toDouble()))
            return {std::nullopt, QStringLiteral("period %1 has no temperature").arg(periods.size() + 1)};
        const QString unit = textOf(entry[u"temperatureUnit"]);
        double degrees = temperature.toDouble();
        // 50 F becomes 10 in metric mode and 10 C becomes 50 otherwise. A unit that already
        // matches is kept, and any other unit fails the forecast.
        if (metric && unit == QLatin1String("F"))
            degrees = (degrees - 32.0) * 5.0 / 9.0;
        else if (!metric && unit == QLatin1String("C"))
            degrees = degrees * 9.0 / 5.0 + 32.0;
        else if (unit != QLatin1String("F") && unit != QLatin1String("C"))
            return {std::nullopt, QStringLiteral("period %1 has the unknown temperature unit \"%2\"")
                                      .arg(periods.size() + 1)
                                      .arg(unit)};

        ForecastPeriod period;
        period.PeriodName = textOf(entry[u"name"]);
        period.PeriodSummary = textOf(entry[u"shortForecast"]);
        period.PeriodIcon = IconName(textOf(entry[u"icon"]));
        const QJsonValue precipitation = entry[u"probabilityOfPrecipitation"][u"value"];
        // A null probability leaves PeriodPrecipitation as it was default-constructed.
        if (precipitation.isDouble() && isUsable(precipitation.toDouble()))
            period.PeriodPrecipitation = QString::number(roundEven(precipitation.toDouble()));
        period.PeriodText = textOf(entry[u"detailedForecast"]);
        period.PeriodTemp = QString::number(roundEven(degrees));
        periods << period;
    }
    return {periods, QString()};
}

Read<Observation> ReadObservation(const QByteArray& json, const TNOAAWeather& record,
                                  const ObservationOptions& options)
{
    const Read<QJsonObject> properties = featureProperties(json);
    if (!properties)
        return {std::nullopt, properties.error};
    const QJsonObject& p = *properties.value;
    const QString timestamp = textOf(p.value(u"timestamp"));
    const QString observed = observationTime(timestamp, options.zone);
    if (observed.isEmpty())
        return {std::nullopt, QStringLiteral("the observation has no valid time (\"%1\")").arg(timestamp)};

    const bool metric = options.dwml.metric;
    Quantities q(p);
    // The result starts as a copy of the given record, so any field not set below keeps the
    // record's value.
    Observation out{record, {}};
    TNOAAWeather& w = out.record;
    w.ObservationTime = observed;
    w.ObservedAt = QString(observed).replace(u'T', u' ');
    w.AreaDescription = textOf(p.value(u"stationName"));
    if (const std::optional<double> metres = q.value("elevation", std::array{Unit{"m", identity}})) {
        // Metres become whole feet: 100 m / 0.3048 = 328.08, which rounds to 328.
        w.Elevation = QString::number(roundEven(*metres / 0.3048));
        w.ElevationUnit = QStringLiteral("ft");
    }

    w.Temperature = wholeOrMissing(q.value("temperature", temperatureUnits(metric)));
    w.DewPoint = wholeOrMissing(q.value("dewpoint", temperatureUnits(metric)));
    w.Humidity = wholeOrMissing(q.value("relativeHumidity", std::array{Unit{"percent", identity}}));

    // Both units are brought to pascals. Station pressure is preferred, and sea-level pressure is
    // read only when it is missing.
    const std::array pascals{Unit{"Pa", identity}, Unit{"hPa", [](double v) { return v * 100.0; }}};
    std::optional<double> pressure = q.value("barometricPressure", pascals);
    if (!pressure)
        pressure = q.value("seaLevelPressure", pascals);
    // 101325 Pa gives "1013.25" mb in metric mode, and 101325 / 3386.38815 gives "29.92" inches
    // otherwise.
    w.Pressure = !pressure ? kMissing
                 : metric  ? PressureText(*pressure / 100.0)
                           : QString::number(*pressure / 3386.38815, 'f', 2);
    // The trend must be taken before PreviousPressure is overwritten; it compares against the kept
    // values of the previous update in options.
    w.PressureTrend = PressureTrendFor(w.Pressure, options.dwml);
    w.PreviousPressure = w.Pressure;

    const std::optional<double> visibility =
        q.value("visibility", std::array{Unit{"m", metric ? [](double m) { return m / 1000.0; }
                                                          : [](double m) { return m / 1609.344; }}});
    w.Visibility = twoDecimalsOrMissing(visibility);

    const std::optional<double> degrees =
        q.value("windDirection", std::array{Unit{"degree_(angle)", identity}});
    w.WindDegrees = degrees ? QString::number(roundEven(*degrees)) : kMissing;
    if (degrees && *degrees >= 0)
        w.WindDirection = CompassPoint(w.WindDegrees);
    const std::optional<double> speed = q.value("windSpeed", speedUnits(metric));
    // A missing or negative speed leaves empty text rather than "NA", so FeelsLikeFor falls back
    // to the temperature text.
    w.WindSpeed = speed && *speed >= 0 ? QString::number(roundEven(*speed)) : QString();
    const std::optional<double> gust = q.value("windGust", speedUnits(metric));
    w.WindGust = gust && *gust >= 0 ? QString::number(roundEven(*gust)) : kMissing;
    w.FeelsLike = FeelsLikeFor(w.Temperature, w.WindSpeed, metric);

    const QString conditions = textOf(p.value(u"textDescription")).trimmed();
    w.Conditions = conditions.isEmpty() ? kMissing : conditions;
    const QString icon = textOf(p.value(u"icon"));
    // With no icon the record gets "NULL" and "na", which ApplyFirstPeriod can later replace from
    // the forecast.
    w.IconUrl = icon.isEmpty() ? QStringLiteral("NULL") : icon;
    w.IconName = icon.isEmpty() ? QStringLiteral("na") : IconName(icon);
    out.warnings = q.warnings;
    return {out, QString()};
}

Read<Alerts> ReadAlerts(const QByteArray& json)
{
    const Read<QJsonObject> object = parseObject(json);
    if (!object)
        return {std::nullopt, object.error};
    const QJsonValue features = object.value->value(u"features");
    if (!features.isArray())
        return {std::nullopt, QStringLiteral("the reply lists no alerts")};
    Alerts alerts;
    QStringList blocks;
    for (const QJsonValue feature : features.toArray()) {
        const QJsonValue p = feature[u"properties"];
        const QString event = textOf(p[u"event"]).trimmed();
        const QString headline = textOf(p[u"headline"]).trimmed();
        // A feature with neither event nor headline is skipped and not counted. Each block is the
        // headline (or the event), then description and instruction, separated by blank lines.
        if (event.isEmpty() && headline.isEmpty())
            continue;
        QStringList parts;
        parts << (headline.isEmpty() ? event : headline);
        for (const char* key : {"description", "instruction"}) {
            // The alert page shows these texts with their own line breaks.
            const QString text = DownloadedText::KeepLines(p[QLatin1String(key)].toString()).trimmed();
            if (!text.isEmpty())
                parts << text;
        }
        // The post-increment makes only the first counted alert set the headline.
        if (alerts.count++ == 0)
            alerts.headline = headline.isEmpty() ? event : headline;
        blocks << parts.join(QStringLiteral("\n\n"));
    }
    if (alerts.count > 0) {
        // Plain text inside the page the alert check reads: markup characters escaped, "$$"
        // between alerts as the service's own hazard pages have it.
        QString text = blocks.join(QStringLiteral("\n$$\n\n")).toHtmlEscaped();
        // toHtmlEscaped turns quotes into &quot;; here they are turned back, while <, > and & stay
        // escaped. Two alerts A and B give "A\n$$\n\nB" inside the pre block, followed by a
        // closing "$$".
        text.replace(QLatin1String("&quot;"), QLatin1String("\""));
        alerts.hazardPage =
            QStringLiteral("<html><body><pre>\n") + text + QStringLiteral("\n$$\n</pre></body></html>\n");
    }
    // An empty features array still succeeds, with a count of 0 and an empty hazardPage.
    return {alerts, QString()};
}

} // namespace ForecastApiReader
