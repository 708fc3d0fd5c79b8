// The resident's change of image without the browser engine: when the policy allows it, and the
// state the new image takes over (Temp/resume.json), including files that are not ours.
#include "support/TestDataFolder.h"
#include "update/EngineReleasePolicy.h"
#include "update/ResumeState.h"
#include "weather/NOAAWeather.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

using EngineReleasePolicy::Facts;
using EngineReleasePolicy::Verdict;

// A resident in the tray that has shown pages and has nothing in flight.
Facts idleInTray()
{
    // The baseline sets only these three facts and leaves the rest at their defaults. The "idle in
    // the tray" case expects Release from exactly this baseline.
    Facts f;
    f.releaseAfterSecs = 30;
    f.inTray = true;
    f.engineProcesses = 2;
    return f;
}

// Every case makes one change to the baseline, except the last, which makes two, and checks the
// verdict it leads to.
TEST(EngineReleasePolicyTest, ReleasesOnlyAnIdleResidentThatRunsTheEngine)
{
    struct Case
    {
        const char* name;
        // change is a plain function pointer, so every case's lambda has to be captureless.
        void (*change)(Facts&);
        Verdict expected;
    };
    const Case cases[] = {
        {"idle in the tray", [](Facts&) {}, Verdict::Release},
        {"turned off", [](Facts& f) { f.releaseAfterSecs = 0; }, Verdict::Never},
        {"window open", [](Facts& f) { f.inTray = false; }, Verdict::Never},
        {"engine never started", [](Facts& f) { f.engineProcesses = 0; }, Verdict::Never},
        {"update running", [](Facts& f) { f.updateRunning = true; }, Verdict::Wait},
        {"alert in force", [](Facts& f) { f.alertActive = true; }, Verdict::Wait},
        {"dialog open", [](Facts& f) { f.windowsOpen = true; }, Verdict::Wait},
        {"mail program running", [](Facts& f) { f.otherChildProcesses = 1; }, Verdict::Wait},
        // Never outranks Wait: nothing is gained by asking again.
        {"engine gone and an update",
         [](Facts& f) {
             f.engineProcesses = 0;
             f.updateRunning = true;
         },
         Verdict::Never},
    };
    for (const Case& c : cases) {
        Facts f = idleInTray();
        c.change(f);
        const EngineReleasePolicy::Decision d = EngineReleasePolicy::Decide(f);
        EXPECT_EQ(d.verdict, c.expected) << c.name;
        // The reason is empty exactly when the verdict is Release, so every Never and every Wait
        // must carry a reason.
        EXPECT_EQ(d.reason.isEmpty(), c.expected == Verdict::Release) << c.name;
    }
}

TEST(ResumeStateTest, TheNewImageGetsTheRecordAndTheTimesOnce)
{
    TestDataFolder data;
    TNOAAWeather record;
    // A negative number, embedded quotes, a non-ASCII letter and a CRLF test whether saving and
    // reading back keep text intact.
    record.Temperature = QStringLiteral("-4");
    record.Conditions = QStringLiteral("Light Snow \"and\" Fog");
    record.CityName = QStringLiteral("Denver, CO");
    record.Reserved44 = QStringLiteral("ü\r\nline");
    record.AlertActive = true;
    record.SunStays = TNOAAWeather::SunAllDay::Down;

    ResumeState saved = ResumeState::FromRecord(record);
    // A fixed UTC time with milliseconds checks that the timestamp comes back exactly, down to the
    // millisecond.
    saved.recordFilled = QDateTime(QDate(2026, 12, 13), QTime(15, 2, 3, 456), Qt::UTC);
    saved.refreshIntervalMs = 900000;
    saved.refreshDueInMs = 123456;
    saved.page = 3;
    saved.statusText = QStringLiteral("Last Update: 3:02 PM");
    saved.cityName = QStringLiteral("Tulsa, OK");
    saved.leftovers = {{4242, 1234567}, {4243, 1234568}};
    saved.savedAt = QDateTime::currentDateTimeUtc();
    QString error;
    ASSERT_TRUE(saved.Save(&error)) << error.toStdString();

    // Take both reads and deletes the file, so a second Take has nothing to return.
    const std::optional<ResumeState> taken = ResumeState::Take(&error);
    ASSERT_TRUE(taken) << error.toStdString();
    EXPECT_FALSE(QFile::exists(ResumeState::Path())) << "a state must be used once";
    EXPECT_FALSE(ResumeState::Take()) << "nothing left for a later start";

    TNOAAWeather restored;
    // ApplyTo must overwrite this stale value. The slot-by-slot comparison with record below would
    // catch it if it did not.
    restored.Humidity = QStringLiteral("stale value");
    taken->ApplyTo(restored);
    for (int i = 0; i < TNOAAWeather::SlotCount; ++i)
        EXPECT_EQ(restored.slot(i), record.slot(i)) << TNOAAWeather::slotNames()[i].toStdString();
    EXPECT_TRUE(restored.AlertActive);
    EXPECT_EQ(restored.SunStays, TNOAAWeather::SunAllDay::Down);
    EXPECT_EQ(taken->recordFilled, saved.recordFilled);
    EXPECT_EQ(taken->refreshIntervalMs, 900000);
    EXPECT_EQ(taken->refreshDueInMs, 123456);
    EXPECT_EQ(taken->page, 3);
    EXPECT_EQ(taken->statusText, saved.statusText);
    EXPECT_EQ(taken->cityName, saved.cityName) << "the tooltip would lose its city";
    EXPECT_EQ(taken->leftovers, saved.leftovers);
}

// Each bad file is written to Temp/resume.json. Take must refuse it, put the expected reason in
// error and delete the file.
TEST(ResumeStateTest, AFileThatIsNotOursIsRefusedAndRemoved)
{
    TestDataFolder data;
    QStringList fields44;
    // Builds 44 "x" strings. The JSON that is accepted further down has 45 slots, so a 44-entry
    // array is a slot short.
    for (int i = 0; i < 44; ++i)
        fields44.append(QStringLiteral("x"));
    const struct
    {
        const char* name;
        QByteArray content;
        const char* why;
    } cases[] = {
        {"empty", "", "not a JSON object"},
        {"cut short", R"({"slots":["a",)", "not a JSON object"},
        {"an array", "[1,2]", "not a JSON object"},
        {"no slots", R"({"page":1})", "no weather record"},
        {"a slot short",
         QByteArray(R"({"slots":[")") + fields44.join(QStringLiteral("\",\"")).toUtf8() + "\"]}",
         "no weather record"},
        {"a number for text", QByteArray(R"({"slots":[1)") + QByteArray(",\"x\"").repeated(44) + "]}",
         "is not text"},
        {"too large", QByteArray(300 * 1024, ' '), "too large"},
    };
    for (const auto& c : cases) {
        data.writeFile(QStringLiteral("Temp/resume.json"), c.content);
        QString error;
        EXPECT_FALSE(ResumeState::Take(&error)) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.why))) << c.name << ": " << error.toStdString();
        EXPECT_FALSE(QFile::exists(ResumeState::Path())) << c.name;
    }
}

// The out-of-range values are sunStays 7, refreshDueInMs -99 and refreshIntervalMs -5. They must
// come back as 0, -1 and 0.
TEST(ResumeStateTest, OutOfRangeNumbersAreClampedToHarmlessValues)
{
    const QByteArray json =
        QByteArray(R"({"slots":[)") + QByteArray("\"\",").repeated(44) +
        R"("" ],"sunStays":7,"refreshDueInMs":-99,"refreshIntervalMs":-5,"leftovers":[{"pid":0,"started":5},{"pid":-1,"started":5},{"pid":77,"started":0},{"pid":78,"started":9},{"pid":"x"}]})";
    const std::optional<ResumeState> s = ResumeState::FromJson(json);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->sunStays, 0);
    EXPECT_EQ(s->refreshDueInMs, -1);
    EXPECT_EQ(s->refreshIntervalMs, 0);
    // Of the five leftovers, pid 0 and pid -1 are dropped, as are started 0 and a text pid. Only
    // pid 78 with started 9 is kept.
    ASSERT_EQ(s->leftovers.size(), 1) << "a wait for 0 or -1 would reap any child";
    EXPECT_EQ(s->leftovers[0].pid, 78);
}

} // namespace
