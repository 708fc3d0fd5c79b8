// When weather counts as stale, and the texts that say how old it is.
#include "weather/Staleness.h"
#include "weather/NOAAWeather.h"

#include <gtest/gtest.h>
#include <QLocale>
#include <QTimeZone>

namespace {

const QDateTime kNow(QDate(2024, 6, 20), QTime(18, 0), Qt::UTC);
// Refresh interval in milliseconds; the cases below treat an update more than two intervals old,
// here 20 minutes, as stale.
constexpr qint64 kTenMinutes = 10 * 60 * 1000;

QString iso(const QDateTime& t)
{
    // Writes the instant with a fixed -05:00 offset, so kNow becomes "2024-06-20T13:00:00-05:00";
    // Evaluate has to honour the offset to get the same instant back.
    return t.toOffsetFromUtc(-5 * 3600).toString(Qt::ISODate); // as the documents write it
}

// Expected rules: an update older than two intervals is stale, and exactly two is not; an
// observation older than three hours is stale, and exactly three is not; an unreadable observation
// time falls back to the update's time; with no update at all nothing is stale and asOf is
// invalid.
TEST(Staleness, RuleForUpdateAndObservationAge)
{
    struct Case
    {
        const char* name;
        QDateTime lastGood;
        QString observation;
        bool stale;
        QDateTime asOf;
    };
    // The observation stays 20 minutes old, well inside three hours, so the first three cases
    // differ only in the age of the update.
    const QDateTime obs20 = kNow.addSecs(-20 * 60);
    const Case cases[] = {
        {.name = "recent update and observation",
         .lastGood = kNow.addSecs(-10 * 60),
         .observation = iso(obs20),
         .stale = false,
         .asOf = obs20},
        {.name = "update exactly two intervals old",
         .lastGood = kNow.addSecs(-20 * 60),
         .observation = iso(obs20),
         .stale = false,
         .asOf = obs20},
        {.name = "update more than two intervals old",
         .lastGood = kNow.addSecs(-20 * 60 - 1),
         .observation = iso(obs20),
         .stale = true,
         .asOf = obs20},
        {.name = "observation three hours old",
         .lastGood = kNow,
         .observation = iso(kNow.addSecs(-3 * 3600)),
         .stale = false,
         .asOf = kNow.addSecs(-3 * 3600)},
        {.name = "observation over three hours old",
         .lastGood = kNow,
         .observation = iso(kNow.addSecs(-3 * 3600 - 60)),
         .stale = true,
         .asOf = kNow.addSecs(-3 * 3600 - 60)},
        {.name = "unreadable observation time: the update's time",
         .lastGood = kNow.addSecs(-3600),
         .observation = QStringLiteral("yesterday"),
         .stale = true,
         .asOf = kNow.addSecs(-3600)},
        {.name = "no update yet",
         .lastGood = QDateTime(),
         .observation = iso(obs20),
         .stale = false,
         .asOf = QDateTime()},
    };
    for (const Case& c : cases) {
        // The clock is passed in as kNow rather than read, which keeps the one-second boundary
        // case exact.
        const Staleness::State s = Staleness::Evaluate(c.lastGood, kTenMinutes, c.observation, kNow);
        EXPECT_EQ(s.stale, c.stale) << c.name;
        // Both sides go to UTC so an asOf carrying the -05:00 offset meets a UTC expectation; in
        // the "no update yet" case two invalid values are compared.
        EXPECT_EQ(s.asOf.toUTC(), c.asOf.toUTC()) << c.name;
    }
}

TEST(Staleness, AsOfAndAgeTexts)
{
    // This now carries no zone of its own, unlike kNow, so the texts are read on the local clock.
    const QDateTime now(QDate(2024, 6, 20), QTime(18, 0));
    EXPECT_EQ(Staleness::AsOfText(QDateTime(QDate(2024, 6, 20), QTime(14, 53)), now),
              QStringLiteral("as of 2:53 PM"));
    // On an earlier day the text gains the month and day ahead of the time.
    EXPECT_EQ(Staleness::AsOfText(QDateTime(QDate(2024, 6, 19), QTime(9, 5)), now),
              QStringLiteral("as of Jun 19, 9:05 AM"));
    struct Case
    {
        qint64 minutes;
        const char* text;
    };
    // Minutes to text: 120 gives "2 hours" with no zero minutes, 190 is 3 h 10 min, 1500 is 25 h
    // or "1 day 1 hour", and 2880 is whole days; 1 takes the singular.
    for (const Case& c : {Case{0, "under a minute old"}, Case{1, "1 minute old"}, Case{59, "59 minutes old"},
                          Case{120, "2 hours old"}, Case{190, "3 hours 10 minutes old"},
                          Case{1500, "1 day 1 hour old"}, Case{2880, "2 days old"}})
        EXPECT_EQ(Staleness::AgeText(now.addSecs(-c.minutes * 60), now), QLatin1String(c.text)) << c.minutes;
    // The page names the time once, in its footer: the line says only how old.
    EXPECT_EQ(Staleness::PageAgeLine({.stale = true, .asOf = now.addSecs(-190 * 60)}, now),
              QStringLiteral("Weather 3 hours 10 minutes old"));
    // Fresh weather gives an empty line, so the page shows nothing.
    EXPECT_EQ(Staleness::PageAgeLine({.stale = false, .asOf = now}, now), QString());
}

// The conditions page shows the observation once, on the city's clock: not the machine's zone,
// not the raw ISO text; the day only when it is not today where the city is.
TEST(Staleness, ObservedTextOnTheCitysClock)
{
    const QLocale locale = QLocale::system();
    // Expected times follow the locale of the machine running the tests, in its short time format.
    const auto at = [&](int h, int m) { return locale.toString(QTime(h, m), QLocale::ShortFormat); };
    struct Case
    {
        const char* name;
        const char* observation;
        QDateTime now;
        QString shown;
    };
    // In the first case 21:30 at -05:00 is 02:30 UTC on June 21 and now is 02:45 UTC, still June
    // 20 in the city, so only the city's 21:30 is shown; the second case lies on an earlier city
    // day and gains "MMM d, "; an empty or non-ISO time shows nothing.
    const Case cases[] = {
        {.name = "same day in the city, already tomorrow in UTC",
         .observation = "2024-06-20T21:30:00-05:00",
         .now = QDateTime(QDate(2024, 6, 21), QTime(2, 45), Qt::UTC),
         .shown = at(21, 30)},
        {.name = "an earlier day in the city",
         .observation = "2020-11-09T15:53:00-06:00",
         .now = QDateTime(QDate(2026, 12, 13), QTime(19, 50), Qt::UTC),
         .shown = locale.toString(QDate(2020, 11, 9), QStringLiteral("MMM d")) + ", " + at(15, 53)},
        {.name = "no time in the record", .observation = "", .now = kNow, .shown = QString()},
        {.name = "not ISO 8601", .observation = "9:53 PM", .now = kNow, .shown = QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Staleness::ObservedText(QString::fromLatin1(c.observation), c.now), c.shown) << c.name;
}

// Uses the state that NoteRecordFilled keeps between calls, and the real clock, since Current
// takes no time.
TEST(Staleness, CurrentRecordAndTheNoteOfTheUpdate)
{
    TNOAAWeather record;
    record.Temperature = QStringLiteral("75");
    // A ten-minute-old observation keeps the three-hour rule out of play, so only the noted update
    // decides.
    record.ObservationTime = iso(QDateTime::currentDateTimeUtc().addSecs(-600));
    // An update an hour old is past the 20-minute limit.
    Staleness::NoteRecordFilled(QDateTime::currentDateTime().addSecs(-3600), kTenMinutes);
    EXPECT_TRUE(Staleness::Current(record).stale);
    Staleness::NoteRecordFilled(QDateTime::currentDateTime(), kTenMinutes);
    EXPECT_FALSE(Staleness::Current(record).stale) << "a new update makes it fresh";

    // An emptied record (a failed update) is "n/a", never old weather.
    Staleness::NoteRecordFilled(QDateTime::currentDateTime().addDays(-1), kTenMinutes);
    // The day-old update would make a filled record stale; the empty record is not.
    EXPECT_FALSE(Staleness::Current(TNOAAWeather()).stale);
    Staleness::Forget();
    // After Forget there is no noted update, which, as in the "no update yet" case of Evaluate, is
    // never stale.
    EXPECT_FALSE(Staleness::Current(record).stale);
}

} // namespace
