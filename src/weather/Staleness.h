#pragma once

#include <QDateTime>
#include <QString>

struct TNOAAWeather;

// When the weather shown is too old to pass for current: the last good update lies more than
// twice the refresh interval back (the machine slept or was offline), or the observation itself
// is more than three hours old (a station that stopped reporting). The tray text is then dimmed,
// the tooltip and popup say "as of <time>" and the conditions page shows the age; the next
// successful update makes the weather fresh again.
namespace Staleness {

inline constexpr qint64 kMaxObservationAgeSecs = 3 * 3600;

struct State
{
    bool stale = false;
    QDateTime asOf; // the observation's time when it can be read, else the last good update
};

// The rule itself. `observationTime` is the record's ObservationTime (ISO 8601, usually with
// its offset). No good update yet means nothing to call stale.
State Evaluate(const QDateTime& lastGoodUpdate, qint64 refreshIntervalMs, const QString& observationTime,
               const QDateTime& now);

// "as of 2:53 PM", or "as of Jun 20, 2:53 PM" on another day (local time of this machine).
QString AsOfText(const QDateTime& asOf, const QDateTime& now);
// "3 hours 10 minutes old", "1 day 2 hours old", "under a minute old".
QString AgeText(const QDateTime& asOf, const QDateTime& now);
// The conditions page's line: empty while fresh, else "Weather 3 hours 10 minutes old". The page
// names the observation's time once, in its footer (ObservedText).
QString PageAgeLine(const State& state, const QDateTime& now);
// The observation's time as the conditions page shows it: on the city's clock (the offset the
// time is written with), in this system's short time format, the day before it when that is not
// today on the city's clock ("Nov 9, 3:53 PM"). Empty when the text is no ISO 8601 time.
QString ObservedText(const QString& observationTime, const QDateTime& now);

// The program's state: the update cycle notes when it fills the record with downloaded weather
// (a failed update empties the record again) and the refresh interval in force.
void NoteRecordFilled(const QDateTime& when, qint64 refreshIntervalMs);
void Forget(); // tests
// What NoteRecordFilled noted last: invalid and 0 before the first good update.
QDateTime LastRecordFilled();
qint64 RefreshIntervalInForce();
// The rule for the record as it stands, now.
State Current(const TNOAAWeather& weather);

} // namespace Staleness
