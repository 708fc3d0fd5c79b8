// When weather counts as stale, and the texts that say how old it is.
#include "weather/Staleness.h"
#include "weather/NOAAWeather.h"

#include <gtest/gtest.h>
#include <QTimeZone>

namespace {

const QDateTime kNow(QDate(2024, 6, 20), QTime(18, 0), Qt::UTC);
constexpr qint64 kTenMinutes = 10 * 60 * 1000;

QString iso(const QDateTime& t)
{
    return t.toOffsetFromUtc(-5 * 3600).toString(Qt::ISODate); // as the documents write it
}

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
        const Staleness::State s = Staleness::Evaluate(c.lastGood, kTenMinutes, c.observation, kNow);
        EXPECT_EQ(s.stale, c.stale) << c.name;
        EXPECT_EQ(s.asOf.toUTC(), c.asOf.toUTC()) << c.name;
    }
}

TEST(Staleness, AsOfAndAgeTexts)
{
    const QDateTime now(QDate(2024, 6, 20), QTime(18, 0));
    EXPECT_EQ(Staleness::AsOfText(QDateTime(QDate(2024, 6, 20), QTime(14, 53)), now),
              QStringLiteral("as of 2:53 PM"));
    EXPECT_EQ(Staleness::AsOfText(QDateTime(QDate(2024, 6, 19), QTime(9, 5)), now),
              QStringLiteral("as of Jun 19, 9:05 AM"));
    struct Case
    {
        qint64 minutes;
        const char* text;
    };
    for (const Case& c : {Case{0, "under a minute old"}, Case{1, "1 minute old"}, Case{59, "59 minutes old"},
                          Case{120, "2 hours old"}, Case{190, "3 hours 10 minutes old"},
                          Case{1500, "1 day 1 hour old"}, Case{2880, "2 days old"}})
        EXPECT_EQ(Staleness::AgeText(now.addSecs(-c.minutes * 60), now), QLatin1String(c.text)) << c.minutes;
    EXPECT_EQ(Staleness::PageAgeLine({.stale = true, .asOf = now.addSecs(-190 * 60)}, now),
              QStringLiteral("Weather as of 2:50 PM (3 hours 10 minutes old)"));
    EXPECT_EQ(Staleness::PageAgeLine({.stale = false, .asOf = now}, now), QString());
}

TEST(Staleness, CurrentRecordAndTheNoteOfTheUpdate)
{
    TNOAAWeather record;
    record.Temperature = QStringLiteral("75");
    record.ObservationTime = iso(QDateTime::currentDateTimeUtc().addSecs(-600));
    Staleness::NoteRecordFilled(QDateTime::currentDateTime().addSecs(-3600), kTenMinutes);
    EXPECT_TRUE(Staleness::Current(record).stale);
    Staleness::NoteRecordFilled(QDateTime::currentDateTime(), kTenMinutes);
    EXPECT_FALSE(Staleness::Current(record).stale) << "a new update makes it fresh";

    // An emptied record (a failed update) is "n/a", never old weather.
    Staleness::NoteRecordFilled(QDateTime::currentDateTime().addDays(-1), kTenMinutes);
    EXPECT_FALSE(Staleness::Current(TNOAAWeather()).stale);
    Staleness::Forget();
    EXPECT_FALSE(Staleness::Current(record).stale);
}

} // namespace
