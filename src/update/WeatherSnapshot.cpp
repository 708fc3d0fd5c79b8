/*
 * Converts an update's weather record into a small flat snapshot, writes it as indented JSON to
 * lastweather.json in the data folder, and reads it back. FromRecord copies the record's text
 * fields and keeps the alert headline only while an alert is active. ToJson and FromJson map each
 * field to a fixed key, with the time as ISO text in UTC. Load refuses files over 64 KB before
 * parsing, and FromJson reduces every text field to one line, so a status bar gets bounded,
 * single-line values.
 */
#include "update/WeatherSnapshot.h"

#include "base/AppGlobals.h"
#include "base/DownloadedText.h"
#include "base/WholeFile.h"
#include "weather/NOAAWeather.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A snapshot larger than this is not ours.
constexpr qint64 kMaxBytes = 64 * 1024;

} // namespace

WeatherSnapshot WeatherSnapshot::FromRecord(const TNOAAWeather& record, const QString& city,
                                            const QDateTime& at)
{
    WeatherSnapshot s;
    s.city = city;
    // Stored in UTC so the ISO text written by ToJson carries the same offset whatever the local
    // time zone is.
    s.updatedAt = at.toUTC();
    s.temperature = record.Temperature;
    s.temperatureUnit = record.TempUnit;
    s.conditions = record.Conditions;
    s.feelsLike = record.FeelsLike;
    s.windSpeed = record.WindSpeed;
    s.windGust = record.WindGust;
    s.windDirection = record.WindDirection;
    s.speedUnit = record.SpeedUnit;
    s.humidity = record.Humidity;
    s.alertActive = record.AlertActive;
    // A headline left over from an alert that has ended is not carried into the snapshot.
    s.alertHeadline = record.AlertActive ? record.AlertHeadline : QString();
    return s;
}

QString WeatherSnapshot::Path()
{
    return DataFolder() + QStringLiteral("lastweather.json");
}

QByteArray WeatherSnapshot::ToJson() const
{
    const QJsonObject object{
        {QStringLiteral("city"), city},
        {QStringLiteral("updated"), updatedAt.toUTC().toString(Qt::ISODate)},
        {QStringLiteral("temperature"), temperature},
        {QStringLiteral("temperatureUnit"), temperatureUnit},
        {QStringLiteral("conditions"), conditions},
        {QStringLiteral("feelsLike"), feelsLike},
        {QStringLiteral("windSpeed"), windSpeed},
        {QStringLiteral("windGust"), windGust},
        {QStringLiteral("windDirection"), windDirection},
        {QStringLiteral("speedUnit"), speedUnit},
        {QStringLiteral("humidity"), humidity},
        {QStringLiteral("alertActive"), alertActive},
        {QStringLiteral("alertHeadline"), alertHeadline},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

std::optional<WeatherSnapshot> WeatherSnapshot::FromJson(const QByteArray& json, QString* error)
{
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
    const QJsonObject o = document.object();
    WeatherSnapshot s;
    // The time is parsed before the checks so that a missing or malformed "updated" rejects the
    // file just like broken JSON; object() of a non-object document is empty, so this lookup still
    // runs harmlessly.
    s.updatedAt = QDateTime::fromString(o.value(QStringLiteral("updated")).toString(), Qt::ISODate);
    if (parse.error != QJsonParseError::NoError || !document.isObject() || !s.updatedAt.isValid()) {
        if (error)
            *error = parse.error != QJsonParseError::NoError ? parse.errorString()
                                                             : QStringLiteral("no valid \"updated\" time");
        return std::nullopt;
    }
    // A file of an older version may hold downloaded text with control characters: the status
    // line of a bar or a terminal gets one clean line.
    const auto text = [&o](const char* key) {
        return DownloadedText::SingleLine(o.value(QLatin1String(key)).toString());
    };
    // fromString keeps whatever offset the file holds; converting here makes updatedAt UTC whoever
    // wrote the file.
    s.updatedAt = s.updatedAt.toUTC();
    s.city = text("city");
    s.temperature = text("temperature");
    s.temperatureUnit = text("temperatureUnit");
    s.conditions = text("conditions");
    s.feelsLike = text("feelsLike");
    s.windSpeed = text("windSpeed");
    s.windGust = text("windGust");
    s.windDirection = text("windDirection");
    s.speedUnit = text("speedUnit");
    s.humidity = text("humidity");
    // A missing or non-boolean alertActive reads as false.
    s.alertActive = o.value(QStringLiteral("alertActive")).toBool();
    s.alertHeadline = text("alertHeadline");
    return s;
}

bool WeatherSnapshot::Save() const
{
    return WholeFile::Write(Path(), ToJson());
}

std::optional<WeatherSnapshot> WeatherSnapshot::Load(QString* error)
{
    QFile file(Path());
    if (!file.exists())
        return std::nullopt;
    // An oversized file is refused without being read; the size is tested again for the message
    // because an open failure and an oversized file share this branch.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxBytes) {
        if (error)
            *error = file.size() > kMaxBytes ? QStringLiteral("the file is too large") : file.errorString();
        return std::nullopt;
    }
    return FromJson(file.readAll(), error);
}
