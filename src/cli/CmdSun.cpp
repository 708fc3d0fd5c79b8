// nimbora-cli sun: the day's sunrise and sunset at a place, from the observatory's service or
// computed, as one JSON object.
#include "base/AppGlobals.h"
#include "cli/CliCommand.h"
#include "weather/GeoPoint.h"
#include "weather/SunLookup.h"

#include <cmath>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

namespace {

// 64 is the EX_USAGE value of sysexits.h, the same code the update command returns for bad
// arguments.
constexpr int ExitOk = 0;
constexpr int ExitUsage = 64;

const QString kUsage =
    QStringLiteral("--lat LAT --lon LON [--date YYYY-MM-DD] [--tz HOURS] [--offline] [--data FOLDER]");

// An ISO 8601 local time with its offset, or null when the sun does not cross.
QJsonValue isoTime(const QDate& date, std::optional<int> minutes, int offsetMinutes)
{
    if (!minutes)
        return QJsonValue::Null;
    // Built from local midnight in a fixed-offset zone plus the minutes, so the string carries
    // that offset; for example, 390 minutes at an offset of -300 gives a time of 06:30:00-05:00.
    const QDateTime time = QDateTime(date, QTime(0, 0), QTimeZone(offsetMinutes * 60))
                               .addSecs(static_cast<qint64>(*minutes) * 60);
    return time.toString(Qt::ISODate);
}

// Prints the message and the usage line to stderr and returns the usage exit code, so callers can
// return its result directly.
int usageError(const QString& message)
{
    CliError(QStringLiteral("nimbora-cli sun: ") + message);
    CliError(QStringLiteral("Usage: nimbora-cli sun ") + kUsage);
    return ExitUsage;
}

int runSun(const QStringList& args)
{
    QString lat, lon, dateText, tzText;
    bool offline = false;
    // Unknown options, and a value-taking option at the very end, both end in a usage error;
    // --data takes effect immediately.
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--offline"))
            offline = true;
        else if (arg == QLatin1String("--data") && hasValue)
            AppGlobals::SetDataFolder(args.at(++i));
        else if (arg == QLatin1String("--lat") && hasValue)
            lat = args.at(++i);
        else if (arg == QLatin1String("--lon") && hasValue)
            lon = args.at(++i);
        else if (arg == QLatin1String("--date") && hasValue)
            dateText = args.at(++i);
        else if (arg == QLatin1String("--tz") && hasValue)
            tzText = args.at(++i);
        else
            return usageError(QStringLiteral("unexpected argument \"%1\"").arg(arg));
    }
    if (lat.isEmpty() || lon.isEmpty())
        return usageError(QStringLiteral("--lat and --lon are required"));
    const std::optional<GeoPoint> place = GeoPoint::FromText(lat, lon);
    if (!place)
        return usageError(
            QStringLiteral("\"%1\", \"%2\" is not a latitude and longitude in degrees").arg(lat, lon));
    // Without --date the local clock's day is used; a malformed --date gives an invalid QDate,
    // which is caught just below.
    const QDate date = dateText.isEmpty() ? QDate::currentDate() : QDate::fromString(dateText, Qt::ISODate);
    if (!date.isValid())
        return usageError(QStringLiteral("\"%1\" is not a date YYYY-MM-DD").arg(dateText));
    // Starts from SunLookup's offset for the system zone on that date; a --tz value replaces it.
    int offsetMinutes = SunLookup::UtcOffsetMinutes(QTimeZone::systemTimeZone(), date);
    if (!tzText.isEmpty()) {
        bool ok = false;
        // --tz takes fractional hours, rounded to whole minutes: 5.5 gives 330 and -3.75 gives
        // -225.
        const double hours = tzText.toDouble(&ok);
        // A value that is not a number, or lies outside -14..14, is a usage error; -14 and 14
        // themselves are accepted.
        if (!ok || hours < -14 || hours > 14)
            return usageError(QStringLiteral("\"%1\" is not an offset in hours from -14 to 14").arg(tzText));
        offsetMinutes = static_cast<int>(std::lround(hours * 60));
    }

    const SunLookup::SunTimes times = SunLookup::FindSunTimes(*place, date, offsetMinutes, offline);
    // Readable forms of the same minutes; a missing time becomes an empty string here, unlike the
    // null in the ISO fields.
    const auto text = [](std::optional<int> minutes) {
        return minutes ? QJsonValue(SunLookup::TimeText(*minutes)) : QJsonValue(QString());
    };
    const QJsonObject out{
        {QStringLiteral("date"), date.toString(Qt::ISODate)},
        {QStringLiteral("latitude"), place->latitude},
        {QStringLiteral("longitude"), place->longitude},
        {QStringLiteral("sunrise"), isoTime(date, times.sunrise, offsetMinutes)},
        {QStringLiteral("sunset"), isoTime(date, times.sunset, offsetMinutes)},
        {QStringLiteral("sunriseText"), text(times.sunrise)},
        {QStringLiteral("sunsetText"), text(times.sunset)},
        {QStringLiteral("source"), times.source},
    };
    CliPrint(QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact)));
    // Once the arguments are valid the exit code is always 0, even when the sun does not rise or
    // set that day.
    return ExitOk;
}

CliCommandRegistration reg(QStringLiteral("sun"),
                           {kUsage,
                            QStringLiteral("Prints the day's sunrise and sunset at a place as JSON, from the "
                                           "observatory's service ([Services] SunMoon) or computed with "
                                           "--offline or when the service gives no answer."),
                            runSun});

} // namespace
