/*
 * Tests when UpdateCheckController checks for updates and what it reports, against a loopback
 * server and a clock that returns the fixture's today. On timerTick it checks automatically only
 * when the AutoUpdates setting is on and the stored day-of-year text differs from today's. It then
 * writes today's text both to the settings and to Options.AutoUpdateDay. checkNow is the manual
 * check, and only it tells the view about no update or a failure. RecordingView turns each view
 * call into a line of text so that whole call sequences can be compared.
 */
#include "base/StatusLine.h"
#include "config/Options.h"
#include "config/ServiceAddresses.h"
#include "config/Settings.h"
#include "updatecheck/IUpdateCheckView.h"
#include "updatecheck/UpdateCheckController.h"

#include "support/LoopbackHttpServer.h"
#include "support/StatusLineRecorder.h"
#include "support/TestDataFolder.h"
#include "support/Wait.h"

#include <gtest/gtest.h>
#include <QTimer>

namespace {

const QString kInfoPath = QStringLiteral("/autoupdator/nimbora_update.inf");

// Records the controller's calls in order. The answer to a download offer is taken from
// acceptDownload.
class RecordingView : public IUpdateCheckView
{
public:
    void stopBrowsers() override { calls << QStringLiteral("stop browsers"); }
    void showLatestVersion() override { calls << QStringLiteral("latest version"); }
    void showCheckFailed(const QString& reason) override { calls << QStringLiteral("failed: ") + reason; }
    // Returns acceptDownload; the last test shows the download page is opened only when this is
    // true.
    bool offerDownload(const UpdateInfo& latest, const ProgramVersion&) override
    {
        calls << QStringLiteral("offer ") + latest.version.toString();
        return acceptDownload;
    }
    void openDownloadPage(const QUrl& page) override { calls << QStringLiteral("open ") + page.toString(); }

    QStringList calls;
    bool acceptDownload = false;
};

class UpdateSchedule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ServiceAddresses::SetAddress(QString::fromLatin1(ServiceAddresses::kUpdates), server.baseUrl());
        // Version 0.0.1 is older than any build, so by default a check finds no update.
        serve("0.0.1"); // older than any build: no update
        // The clock reads today on each call, so a test moves time by assigning to today.
        controller.setClock([this] { return today; });
        // As LoadOptions leaves it at start without a stored day.
        Options.AutoUpdateDay = UpdateCheckController::DayText(today);
    }

    void serve(const char* version)
    {
        server.route(kInfoPath, LoopbackResponse::text(QByteArray("[Update]\nVersion=") + version +
                                                       "\nDate=2026-12-01\nUrl=https://nimbora.app/get\n"));
    }
    // Counts the requests for the information file, one for each check that reached the server.
    int checks() const { return server.requestsTo(kInfoPath).size(); }
    QString storedDay() const
    {
        // Returns an empty string when the settings hold no stored day.
        return ReadSettingString(QStringLiteral("General"), QStringLiteral("AutoUpdateDay"), QString());
    }

    TestDataFolder data;
    LoopbackHttpServer server;
    RecordingView view;
    StatusLineRecorder status;
    UpdateCheckController controller{view};
    // Day 347 of its year; DayText turns it into "347".
    QDate today{2026, 12, 13};
};

} // namespace

TEST_F(UpdateSchedule, AutomaticCheckAsksAtMostOncePerCalendarDay)
{
    WriteSettingBool(QStringLiteral("General"), QStringLiteral("AutoUpdates"), true);
    // The stored "346" differs from today's "347", so the first tick checks. Trace: day 347 makes
    // 1 check; the same day again stays at 1; day 348 makes 2; a stored day edited to "17" differs
    // from "348", making 3; day 348 a year later matches the stored "348", so it stays at 3; day 1
    // makes 4.
    WriteSettingString(QStringLiteral("General"), QStringLiteral("AutoUpdateDay"), QStringLiteral("346"));
    const struct
    {
        const char* name;
        QDate date;
        // When set, this text is written to the settings before the tick, as if the user had
        // edited the file.
        const char* storedBefore; // nullptr: leave the file as it is
        int checksAfter;
    } steps[] = {
        {.name = "day before stored", .date = {2026, 12, 13}, .storedBefore = nullptr, .checksAfter = 1},
        {.name = "same day, next hour", .date = {2026, 12, 13}, .storedBefore = nullptr, .checksAfter = 1},
        {.name = "next day", .date = {2026, 12, 14}, .storedBefore = nullptr, .checksAfter = 2},
        {.name = "stored day edited", .date = {2026, 12, 14}, .storedBefore = "17", .checksAfter = 3},
        // Compared as text: day 348 of next year counts as checked.
        {.name = "same day number next year",
         .date = {2027, 12, 14},
         .storedBefore = nullptr,
         .checksAfter = 3},
        {.name = "new year", .date = {2028, 1, 1}, .storedBefore = nullptr, .checksAfter = 4},
    };
    for (const auto& s : steps) {
        today = s.date;
        if (s.storedBefore)
            WriteSettingString(QStringLiteral("General"), QStringLiteral("AutoUpdateDay"),
                               QString::fromUtf8(s.storedBefore));
        controller.timerTick();
        EXPECT_EQ(checks(), s.checksAfter) << s.name;
        // After every tick, the settings and Options both hold the date's day text, whether or not
        // a check ran.
        EXPECT_EQ(storedDay(), UpdateCheckController::DayText(s.date)) << s.name;
        EXPECT_EQ(Options.AutoUpdateDay, UpdateCheckController::DayText(s.date)) << s.name;
    }
    // DayText gives the day of the year, without the year, as decimal text.
    EXPECT_EQ(UpdateCheckController::DayText({2026, 12, 14}), QStringLiteral("348"));
}

TEST_F(UpdateSchedule, NoAutomaticCheckWhenOffOrOnAFreshInstallationsFirstDay)
{
    controller.timerTick(); // AutoUpdates defaults to off
    WriteSettingBool(QStringLiteral("General"), QStringLiteral("AutoUpdates"), true);
    // With no stored day in the settings, the today text that SetUp put in Options counts as
    // today's check.
    controller.timerTick(); // no stored day: today counts as checked
    EXPECT_EQ(checks(), 0);
    today = today.addDays(1);
    controller.timerTick();
    EXPECT_EQ(checks(), 1);
}

TEST_F(UpdateSchedule, OnlyAManualCheckSaysThereIsNoUpdate)
{
    WriteSettingBool(QStringLiteral("General"), QStringLiteral("AutoUpdates"), true);
    WriteSettingString(QStringLiteral("General"), QStringLiteral("AutoUpdateDay"), QStringLiteral("1"));
    // The stored "1" differs from today's text, so this tick checks. The no-update result then
    // only stops the browsers and sets the status line.
    controller.timerTick();
    EXPECT_EQ(view.calls, QStringList{QStringLiteral("stop browsers")});
    EXPECT_EQ(StatusLine::Last(), QStringLiteral("Update check: Ok"));

    view.calls.clear();
    status.clear();
    controller.checkNow();
    EXPECT_EQ(view.calls, (QStringList{QStringLiteral("stop browsers"), QStringLiteral("latest version")}));
    EXPECT_EQ(StatusLine::Last(), QStringLiteral("Update check: Ok"));
    // Once checkNow has returned, the controller no longer counts as being in a manual check.
    EXPECT_FALSE(controller.manualCheck());
    // The manual check counts as today's check.
    EXPECT_EQ(storedDay(), UpdateCheckController::DayText(today));
}

TEST_F(UpdateSchedule, AFailedCheckIsToldOnlyWhenTheUserAsked)
{
    WriteSettingBool(QStringLiteral("General"), QStringLiteral("AutoUpdates"), true);
    WriteSettingString(QStringLiteral("General"), QStringLiteral("AutoUpdateDay"), QStringLiteral("1"));
    // An HTML body cannot be read as an information file, so both checks below fail.
    server.route(kInfoPath, LoopbackResponse::text("<html>502 Bad Gateway</html>"));
    StatusLine::Show(QStringLiteral("Weather update successful.."));
    controller.timerTick();
    EXPECT_EQ(view.calls, QStringList{QStringLiteral("stop browsers")});
    // A failed automatic check leaves the previous status line untouched.
    EXPECT_EQ(StatusLine::Last(), QStringLiteral("Weather update successful.."));
    // Failed or not, today is checked.
    EXPECT_EQ(storedDay(), UpdateCheckController::DayText(today));

    view.calls.clear();
    controller.checkNow();
    ASSERT_EQ(view.calls.size(), 2);
    // The failure is reported as the second call, after the browsers are stopped, with the
    // reader's reason appended.
    EXPECT_TRUE(view.calls.at(1).startsWith(QStringLiteral("failed: the server sent a web page")));
    EXPECT_EQ(StatusLine::Last(), QStringLiteral("Update check: failed.."));
    EXPECT_FALSE(view.calls.contains(QStringLiteral("latest version")));
}

TEST_F(UpdateSchedule, ANewerVersionIsOfferedAndItsPageOpenedOnlyWhenAccepted)
{
    serve("999.0.0");
    // The first offer is refused, because acceptDownload starts false, so no page is opened.
    controller.checkNow();
    EXPECT_EQ(view.calls, (QStringList{QStringLiteral("stop browsers"), QStringLiteral("offer 999.0.0")}));
    view.calls.clear();
    view.acceptDownload = true;
    controller.checkNow();
    EXPECT_EQ(view.calls.last(), QStringLiteral("open https://nimbora.app/get"));
    EXPECT_EQ(StatusLine::Last(), QStringLiteral("Nimbora 999.0.0 available.."));
}

TEST_F(UpdateSchedule, TimerTicksFirstAfterAMinuteThenHourly)
{
    // The timer starts with a 60000 ms interval for its first tick.
    controller.start();
    EXPECT_TRUE(controller.timer()->isActive());
    EXPECT_EQ(controller.timer()->interval(), 60000);
    // The first tick, brought forward: afterwards the timer runs hourly.
    controller.timer()->start(1);
    WaitUntil([&] { return controller.timer()->interval() != 1; }, 5000);
    EXPECT_TRUE(controller.timer()->isActive());
    // After the first tick the timer stays active and runs every 3600000 ms, which is an hour.
    EXPECT_EQ(controller.timer()->interval(), 3600000);
}
