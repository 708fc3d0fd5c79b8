// Fresh weather around sleep and network loss: logind's resume signal from a stand-in service on
// a private bus, reconnects through the network state's override, and the quiet offline tick.
#include "update/RefreshTriggers.h"
#include "base/ErrorLog.h"
#include "platform/SleepWatcher.h"
#include "support/PrivateSessionBus.h"
#include "support/StatusLineRecorder.h"
#include "support/TestDataFolder.h"
#include "support/Wait.h"
#include "weather/Http.h"
#include "weather/NetworkState.h"

#include <gtest/gtest.h>
#include <QDBusMessage>

namespace {

// Sends logind's PrepareForSleep signal from the given connection. true means going to sleep and
// false means resumed, and the connection it comes from sets who the sender is.
void sendPrepareForSleep(QDBusConnection& from, bool sleeping)
{
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                     QStringLiteral("org.freedesktop.login1.Manager"),
                                                     QStringLiteral("PrepareForSleep"));
    signal << sleeping;
    ASSERT_TRUE(from.send(signal));
}

// Counts how many times the text appears in error.log.
int errorLogLines(const TestDataFolder& data, const char* containing)
{
    return int(data.readFile(QStringLiteral("error.log")).count(containing));
}

class RefreshTriggersTest : public ::testing::Test
{
protected:
    // Opens the log, forces the network to online (1) and sets both trigger delays to 50 ms so the
    // tests wait only briefly. TearDown gives -1, which ends the override.
    void SetUp() override
    {
        ErrorLog::Open(data.path() + QStringLiteral("error.log"));
        Http::SetOnlineOverride(1);
        triggers.setDelays(50, 50);
    }
    void TearDown() override
    {
        Http::SetOnlineOverride(-1);
        ErrorLog::Close();
    }

    TestDataFolder data;
    int updates = 0;
    // Each update the triggers start just adds one to updates, which is what the tests count.
    RefreshTriggers triggers{IsOnline, [this] { ++updates; }};
};

TEST_F(RefreshTriggersTest, ResumeSignalOfLogindRunsOneUpdateSoon)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.start()) << bus.why().toStdString();
    QDBusConnection logind = bus.connect(QStringLiteral("logind"));
    // Only this connection owns the name org.freedesktop.login1. The watcher takes resumes from it
    // and ignores the same signal from the intruder.
    ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));
    QDBusConnection intruder = bus.connect(QStringLiteral("intruder"));
    SleepWatcher watcher(bus.connect(QStringLiteral("program")));
    ASSERT_TRUE(watcher.isWatching());
    QObject::connect(&watcher, &SleepWatcher::resumed, &triggers, &RefreshTriggers::resumed);

    // Going to sleep, and a resume claimed by a peer that is not logind, change nothing.
    sendPrepareForSleep(logind, true);
    sendPrepareForSleep(intruder, false);
    // Pumps for 400 ms, well past the 50 ms delays, so any update wrongly started by these signals
    // would already have run.
    Pump(400);
    EXPECT_EQ(updates, 0);

    sendPrepareForSleep(logind, false);
    EXPECT_TRUE(WaitUntil([&] { return updates == 1; }, 5000));
    // The further pump shows the single resume does not lead to a second update.
    Pump(200);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(errorLogLines(data, "Resumed from suspend"), 1);
}

TEST_F(RefreshTriggersTest, WithoutABusNothingIsWatchedAndNothingBreaks)
{
    // There is no bus at this path, so the connection fails and the watcher has nothing to watch.
    SleepWatcher watcher(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                       QStringLiteral("nimbora-no-bus")));
    EXPECT_FALSE(watcher.isWatching());
    Pump(100);
    EXPECT_EQ(updates, 0);
}

TEST_F(RefreshTriggersTest, OfflineTicksSayOfflineAndLogOnceThenReconnectUpdates)
{
    StatusLineRecorder status;
    QObject::connect(&NetworkState::Instance(), &NetworkState::onlineChanged, &triggers,
                     &RefreshTriggers::onlineChanged);
    EXPECT_TRUE(triggers.mayRefresh());

    // Override 0 forces offline. Three refresh ticks must all be refused, but only one Offline
    // line is logged.
    Http::SetOnlineOverride(0);
    for (int tick = 0; tick < 3; ++tick)
        EXPECT_FALSE(triggers.mayRefresh());
    EXPECT_EQ(status.last(), QStringLiteral("Offline"));
    EXPECT_EQ(errorLogLines(data, "Offline"), 1);
    Pump(200);
    EXPECT_EQ(updates, 0);

    // Going online again emits onlineChanged, which must start exactly one update.
    Http::SetOnlineOverride(1);
    EXPECT_TRUE(WaitUntil([&] { return updates == 1; }, 5000));
    EXPECT_TRUE(triggers.mayRefresh());
    EXPECT_EQ(errorLogLines(data, "Network reachable again"), 1);

    // The next offline spell is logged again, once.
    Http::SetOnlineOverride(0);
    EXPECT_FALSE(triggers.mayRefresh());
    EXPECT_EQ(errorLogLines(data, "Offline"), 2);
}

TEST_F(RefreshTriggersTest, ResumeWhileOfflineWaitsForTheNetwork)
{
    QObject::connect(&NetworkState::Instance(), &NetworkState::onlineChanged, &triggers,
                     &RefreshTriggers::onlineChanged);
    Http::SetOnlineOverride(0);
    // A resume while offline is held back. The update only starts once the network comes back
    // below.
    triggers.resumed();
    Pump(300);
    EXPECT_EQ(updates, 0);
    Http::SetOnlineOverride(1);
    EXPECT_TRUE(WaitUntil([&] { return updates == 1; }, 5000));
    Pump(200);
    EXPECT_EQ(updates, 1);
}

TEST_F(RefreshTriggersTest, TriggersCloseTogetherRunOneUpdate)
{
    // Two resumes and a reconnect in a row fall within the delay and must merge into a single
    // update.
    triggers.resumed();
    triggers.onlineChanged(true);
    triggers.resumed();
    EXPECT_TRUE(WaitUntil([&] { return updates >= 1; }, 5000));
    Pump(300);
    EXPECT_EQ(updates, 1);
}

} // namespace
