/*
 * Decides whether the shown weather is stale and writes the age and time texts. NoteRecordFilled
 * stores the time and refresh interval of the last good update in file-level globals; Current
 * passes them, with the record's observation time, to Evaluate, whose result PageAgeLine turns
 * into text. Forget clears the globals.
 */
#include "weather/Staleness.h"

#include "weather/NOAAWeather.h"

#include <QLocale>

namespace {

// Invalid until NoteRecordFilled runs; Evaluate then returns a default State.
QDateTime g_lastGoodUpdate;
qint64 g_refreshIntervalMs = 0;

QString count(qint64 n, const char* unit)
{
    return QStringLiteral("%1 %2%3")
        .arg(n)
        .arg(QLatin1String(unit))
        .arg(n == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

namespace Staleness {

State Evaluate(const QDateTime& lastGoodUpdate, qint64 refreshIntervalMs, const QString& observationTime,
               const QDateTime& now)
{
    State state;
    if (!lastGoodUpdate.isValid())
        return state;
    const QDateTime observed = QDateTime::fromString(observationTime.trimmed(), Qt::ISODate);
    // The observation time, when it parses as ISO 8601, is the moment shown; otherwise the update
    // time.
    state.asOf = observed.isValid() ? observed : lastGoodUpdate;
    // Stale after two intervals without a good update: with a 30-minute interval, 61 minutes is
    // stale. An interval of 0 turns this test off.
    const bool updateOld = refreshIntervalMs > 0 && lastGoodUpdate.msecsTo(now) > 2 * refreshIntervalMs;
    const bool observationOld = observed.isValid() && observed.secsTo(now) > kMaxObservationAgeSecs;
    state.stale = updateOld || observationOld;
    return state;
}

QString AsOfText(const QDateTime& asOf, const QDateTime& now)
{
    const QDateTime local = asOf.toLocalTime();
    const QLocale c = QLocale::c();
    // The C locale keeps AM/PM in English whatever the system language: "as of 3:05 PM", or "as of
    // Jan 4, 3:05 PM" on another day.
    const QString time = c.toString(local.time(), QStringLiteral("h:mm AP"));
    if (local.date() == now.toLocalTime().date())
        return QStringLiteral("as of ") + time;
    return QStringLiteral("as of ") + c.toString(local.date(), QStringLiteral("MMM d")) +
           QStringLiteral(", ") + time;
}

QString AgeText(const QDateTime& asOf, const QDateTime& now)
{
    // A moment in the future counts as 0 minutes.
    const qint64 minutes = qMax<qint64>(0, asOf.secsTo(now) / 60);
    if (minutes == 0)
        return QStringLiteral("under a minute old");
    const qint64 days = minutes / 1440;
    const qint64 hours = minutes % 1440 / 60;
    QString text;
    // Past a day, minutes are dropped: 1500 minutes gives "1 day 1 hour old", 125 gives "2 hours 5
    // minutes old".
    if (days > 0)
        text = count(days, "day") + (hours > 0 ? QStringLiteral(" ") + count(hours, "hour") : QString());
    else if (hours > 0)
        text = count(hours, "hour") +
               (minutes % 60 > 0 ? QStringLiteral(" ") + count(minutes % 60, "minute") : QString());
    else
        text = count(minutes, "minute");
    return text + QStringLiteral(" old");
}

QString PageAgeLine(const State& state, const QDateTime& now)
{
    if (!state.stale)
        return QString();
    return QStringLiteral("Weather ") + AgeText(state.asOf, now);
}

QString ObservedText(const QString& observationTime, const QDateTime& now)
{
    // Read with the offset it is written with, the time stays on the city's clock.
    const QDateTime observed = QDateTime::fromString(observationTime.trimmed(), Qt::ISODate);
    if (!observed.isValid())
        return QString();
    const QLocale locale = QLocale::system();
    const QString time = locale.toString(observed.time(), QLocale::ShortFormat);
    // Today is taken on the city's clock, so near midnight the date prefix follows the city, not
    // this machine.
    const QDate today = now.toOffsetFromUtc(observed.offsetFromUtc()).date();
    if (observed.date() == today)
        return time;
    return locale.toString(observed.date(), QStringLiteral("MMM d")) + QStringLiteral(", ") + time;
}

void NoteRecordFilled(const QDateTime& when, qint64 refreshIntervalMs)
{
    g_lastGoodUpdate = when;
    g_refreshIntervalMs = refreshIntervalMs;
}

QDateTime LastRecordFilled()
{
    return g_lastGoodUpdate;
}

qint64 RefreshIntervalInForce()
{
    return g_refreshIntervalMs;
}

void Forget()
{
    g_lastGoodUpdate = QDateTime();
    g_refreshIntervalMs = 0;
}

State Current(const TNOAAWeather& weather)
{
    // An empty record (a failed update) shows "n/a", not old weather.
    if (weather.Temperature.isEmpty() && weather.Conditions.isEmpty())
        return State();
    return Evaluate(g_lastGoodUpdate, g_refreshIntervalMs, weather.ObservationTime,
                    QDateTime::currentDateTime());
}

} // namespace Staleness
