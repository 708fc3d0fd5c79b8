/*
 * Turns one day's JSON reply into a ServiceDay without any I/O. It walks properties.data.sundata,
 * keeps the "Rise" and "Set" times as minutes after midnight and notes a "continuously above/below
 * the Horizon" entry. A reply that mixes both kinds, or misses a crossing without saying there is
 * none, yields nothing.
 */
#include "weather/SunServiceReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace SunLookup {

namespace {

// "HH:MM" of the reply as minutes after midnight; nothing when malformed.
std::optional<int> clockMinutes(const QJsonValue& value)
{
    // One or two hour digits and exactly two minute digits: "6:59" gives 419, while a non-string
    // value reads as empty and fails.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch m = pattern.match(value.toString());
    if (!m.hasMatch())
        return std::nullopt;
    const int hours = m.captured(1).toInt();
    const int minutes = m.captured(2).toInt();
    // "24:00" and "7:60" match the pattern but are rejected here.
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return hours * 60 + minutes;
}

} // namespace

std::optional<ServiceDay> ParseServiceReply(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    // Missing keys give an undefined value, which is no array and so no reply.
    const QJsonValue sundata = document.object()[u"properties"][u"data"][u"sundata"];
    if (!sundata.isArray())
        return std::nullopt;
    ServiceDay day;
    for (const QJsonValue& entry : sundata.toArray()) {
        const QString phen = entry[u"phen"].toString();
        if (phen == QLatin1String("Rise") || phen == QLatin1String("Set")) {
            const std::optional<int> minutes = clockMinutes(entry[u"time"]);
            // A single bad time rejects the whole reply; a repeated Rise or Set keeps the last
            // one.
            if (!minutes)
                return std::nullopt;
            (phen == QLatin1String("Rise") ? day.sunrise : day.sunset) = minutes;
        } else if (phen.startsWith(QLatin1String("Object continuously"), Qt::CaseInsensitive) &&
                   phen.endsWith(QLatin1String("Horizon"), Qt::CaseInsensitive)) {
            day.noCrossing = true;
            // "above" means polar day; anything else is taken as polar night.
            day.alwaysUp = phen.contains(QLatin1String("above"), Qt::CaseInsensitive);
        }
    }
    if (day.noCrossing && (day.sunrise || day.sunset))
        return std::nullopt; // contradicts itself
    if (!day.noCrossing && (!day.sunrise || !day.sunset))
        return std::nullopt;
    return day;
}

} // namespace SunLookup
