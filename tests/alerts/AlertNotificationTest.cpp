// Alerts and update notices on the desktop's notification service: the real D-Bus path against a
// recording notification server on a private session bus, and the tray balloon without one.
#include "AlertTestSupport.h"

#include "alerts/AlertProcessor.h"
#include "app/NotificationRouter.h"
#include "platform/DesktopNotifier.h"
#include "support/NotificationServerDouble.h"
#include "support/PrivateSessionBus.h"
#include "support/TestDataFolder.h"
#include "weather/NOAAWeather.h"

#include <gtest/gtest.h>
#include <memory>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The main window's part: a new alert goes to the router, hiding the balloon closes the notice.
class RoutingAlertView : public RecordingAlertView
{
public:
    // Set in SetUp before any alert is processed. Both overrides dereference it.
    NotificationRouter* router = nullptr;
    // Hands the processor's alert to NotificationRouter, which picks either a desktop notice or
    // the tray balloon.
    void showAlertNotice(const AlertNotice& notice) override { router->showAlert(notice); }
    void hideAlertBalloon() override
    {
        // Records the hide as the plain recording view does, then closes the notice through the
        // router.
        RecordingAlertView::hideAlertBalloon();
        router->hideAlert();
    }
};

// Collects what the router hands to the tray balloon, so a test can tell which path an alert took.
struct BalloonCalls
{
    // For example "*NEW* Severe Weather Alert Active!|...|15000".
    QStringList alerts; // "title|text|timeout"
    QStringList infos;
    int hides = 0;
};

class AlertNotificationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets a fresh private session bus. SetUp stops with bus.why() as the message
        // when the bus cannot start.
        ASSERT_TRUE(bus.start()) << bus.why().toStdString();
        // Named per test: Qt keeps a named connection until it is disconnected.
        const QString suffix =
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        serverName = QStringLiteral("server-") + suffix;
        clientName = QStringLiteral("client-") + suffix;
        // Sounds are on, so a new alert starts the recording sound and the tests can watch it
        // stop.
        WriteSettings({QStringLiteral("Sounds/Play=1")});
        // The notifier is built before the router that holds a reference to it. TearDown resets
        // the two in reverse order.
        notifier = std::make_unique<DesktopNotifier>(bus.connect(clientName));
        // The balloon callbacks only record into balloon; nothing is shown.
        router = std::make_unique<NotificationRouter>(
            *notifier, NotificationRouter::TrayBalloon{
                           .showAlert =
                               [this](const QString& t, const QString& x, int ms) {
                                   balloon.alerts << QStringLiteral("%1|%2|%3").arg(t, x).arg(ms);
                               },
                           .hideAlert = [this] { ++balloon.hides; },
                           .showInfo =
                               [this](const QString& t, const QString& x, int ms) {
                                   balloon.infos << QStringLiteral("%1|%2|%3").arg(t, x).arg(ms);
                               }});
        // The router is set before the view is attached, so the first processed alert already has
        // somewhere to go.
        view.router = router.get();
        alerts.setView(&view);
        alerts.setSound(&sound);
        alerts.setMailer(&mailer);
        alerts.setAcknowledgeDelay(0);
        // The router's signals stand in for a click on, or a time-out of, the tray balloon. A
        // notice's action or expiry therefore reaches the processor through the same two methods.
        QObject::connect(router.get(), &NotificationRouter::alertOpened, [this] { alerts.balloonClicked(); });
        QObject::connect(router.get(), &NotificationRouter::alertTimedOut,
                         [this] { alerts.balloonTimedOut(); });
    }

    void TearDown() override
    {
        // The view is detached first so that nothing reaches the router during teardown. Server,
        // router and notifier are released before the named connections they use are dropped.
        alerts.setView(nullptr);
        server.reset();
        router.reset();
        notifier.reset();
        QDBusConnection::disconnectFromBus(serverName);
        QDBusConnection::disconnectFromBus(clientName);
    }

    // Only tests that call this have a notification service on the bus.
    void startServer()
    {
        server = std::make_unique<NotificationServerDouble>(bus.connect(serverName));
        ASSERT_TRUE(server->registered());
    }

    // Each call starts from a fresh TNOAAWeather with only the headline set. It feeds an 8-line
    // hazard product whose key line defaults to a winter storm warning.
    void newAlert(const QString& headline, const QString& keyLine = QStringLiteral("WINTER STORM WARNING"))
    {
        weather = TNOAAWeather();
        weather.AlertHeadline = headline;
        alerts.processAlertText(HazardPage(ProductLines(8, keyLine)), weather, QStringLiteral("Tulsa, OK"));
    }

    // Notices arrive asynchronously over D-Bus, so this polls for up to 5000 ms. count is a
    // minimum, which lets a second call wait for 2 after the first notice.
    bool noticesReach(int count)
    {
        return WaitUntil([&] { return server->notices().size() >= count; }, 5000);
    }

    // Declared first, so it is destroyed after every member that could still hold a connection to
    // it.
    PrivateSessionBus bus;
    QString serverName, clientName;
    TestDataFolder data;
    std::unique_ptr<NotificationServerDouble> server;
    std::unique_ptr<DesktopNotifier> notifier;
    std::unique_ptr<NotificationRouter> router;
    BalloonCalls balloon;
    AlertProcessor alerts;
    RoutingAlertView view;
    RecordingSound sound;
    RecordingMailer mailer;
    TNOAAWeather weather;
};

} // namespace

TEST_F(AlertNotificationTest, AlertBecomesACriticalNoticeWithTheHeadlineAndAShowAlertAction)
{
    startServer();
    // The markup and ampersand in the headline check that the body is escaped.
    newAlert(QStringLiteral("Winter Storm Warning until 6 PM <b>CST</b> & later"));
    ASSERT_TRUE(noticesReach(1));
    const NotificationServerDouble::Notice& n = server->notices().first();
    EXPECT_EQ(n.appName, "Nimbora");
    EXPECT_EQ(n.appIcon, "app.nimbora.Nimbora");
    // The balloon's words, so both ways of showing an alert read the same.
    EXPECT_EQ(n.summary, "*NEW* Severe Weather Alert Active!");
    // The body is escaped for servers that read markup.
    EXPECT_EQ(n.body, "Weather Alert For: Tulsa, OK\nWinter Storm Warning until 6 PM &lt;b&gt;CST&lt;/b&gt; "
                      "&amp; later\nClick HERE to View Alert.");
    // In the desktop notification spec, urgency 2 is critical; the update notice below uses 1,
    // normal.
    EXPECT_EQ(n.hints.value("urgency").value<uchar>(), 2);
    EXPECT_EQ(n.hints.value("desktop-entry").toString(), "app.nimbora.Nimbora");
    EXPECT_TRUE(n.actions.contains("show-alert"));
    // Actions form a flat list of key and label pairs, so the label directly follows its key.
    EXPECT_EQ(n.actions.at(n.actions.indexOf("show-alert") + 1), "Show alert");
    EXPECT_EQ(n.expireTimeout, 0) << "a critical notice never expires on its own";
    // 0 marks a new notice rather than a replacement.
    EXPECT_EQ(n.replacesId, 0u);
    EXPECT_TRUE(balloon.alerts.isEmpty()) << "no tray balloon beside the notice";
    EXPECT_TRUE(sound.playing);
}

TEST_F(AlertNotificationTest, ShowAlertActionIsTheBalloonClick)
{
    startServer();
    newAlert(QStringLiteral("Winter Storm Warning"));
    ASSERT_TRUE(noticesReach(1));
    ASSERT_TRUE(alerts.AlertUnseen);
    // Another program's notice with another id: not ours to act on.
    server->invokeAction(4242, QStringLiteral("show-alert"));
    // A false result over 300 ms shows that the foreign id was ignored.
    EXPECT_FALSE(WaitUntil([&] { return !alerts.AlertUnseen; }, 300));

    server->invokeAction(server->notices().first().id, QStringLiteral("show-alert"));
    ASSERT_TRUE(WaitUntil([&] { return !alerts.AlertUnseen; }, 5000));
    // The action stops the sound, shows the alert file on the Alerts page and raises the window
    // once, as a balloon click does.
    EXPECT_FALSE(sound.playing);
    EXPECT_TRUE(view.onAlertsPage);
    EXPECT_EQ(view.browser, alerts.AlertFilePath);
    EXPECT_EQ(view.raised, 1);
}

TEST_F(AlertNotificationTest, NewerAlertReplacesTheNoticeShown)
{
    startServer();
    newAlert(QStringLiteral("Winter Storm Watch"), QStringLiteral("WINTER STORM WATCH"));
    ASSERT_TRUE(noticesReach(1));
    newAlert(QStringLiteral("Winter Storm Warning"), QStringLiteral("WINTER STORM WARNING"));
    ASSERT_TRUE(noticesReach(2));
    // The second notice names the first one's id as replacesId, so the server swaps it in place
    // instead of stacking two notices.
    EXPECT_EQ(server->notices().at(1).replacesId, server->notices().at(0).id);
    EXPECT_TRUE(server->notices().at(1).body.contains("\nWinter Storm Warning\n"));
}

TEST_F(AlertNotificationTest, ExpiryStopsTheSoundAndOpeningThePageClosesTheNotice)
{
    startServer();
    newAlert(QStringLiteral("Winter Storm Warning"));
    ASSERT_TRUE(noticesReach(1));
    const uint id = server->notices().first().id;
    // Reason 1 is expiry in the notification spec. It becomes alertTimedOut, which stops the sound
    // but leaves the alert unseen.
    server->closeNotice(id, 1);
    ASSERT_TRUE(WaitUntil([&] { return !sound.playing; }, 5000));
    EXPECT_TRUE(alerts.AlertUnseen) << "an expired notice is no look at the alert";

    // The next update brings it again; the user opens the Alerts page instead of the notice.
    newAlert(QStringLiteral("Winter Storm Warning"));
    ASSERT_TRUE(noticesReach(2));
    // Opening the page counts as seeing the alert, so the router must close the second notice by
    // its id.
    alerts.alertsPageOpened();
    ASSERT_TRUE(WaitUntil([&] { return !server->closeCalls().isEmpty(); }, 5000));
    EXPECT_EQ(server->closeCalls().first(), server->notices().at(1).id);
}

TEST_F(AlertNotificationTest, UpdateNoticeIsANormalNoticeOfItsOwn)
{
    startServer();
    // Sent before the alert, so notices().at(0) is the update notice and at(1) is the alert.
    router->showUpdateNotice(QStringLiteral("*UPDATE MESSAGE*"),
                             QStringLiteral("Nimbora has finished all updates successfully!"), 10000);
    newAlert(QStringLiteral("Winter Storm Warning"));
    ASSERT_TRUE(noticesReach(2));
    const auto& update = server->notices().at(0);
    EXPECT_EQ(update.summary, "*UPDATE MESSAGE*");
    EXPECT_EQ(update.hints.value("urgency").value<uchar>(), 1);
    EXPECT_EQ(update.expireTimeout, 10000);
    EXPECT_EQ(server->notices().at(1).replacesId, 0u) << "an alert never replaces the update notice";
}

TEST_F(AlertNotificationTest, WithoutTheServiceTheTrayBalloonShows)
{
    // The bus runs, but nobody owns the notification service.
    EXPECT_FALSE(notifier->isAvailable());
    // startServer is never called. The balloon is checked straight after the call, with no wait.
    newAlert(QStringLiteral("Winter Storm Warning"));
    ASSERT_EQ(balloon.alerts.size(), 1);
    // Lines in the balloon text are separated by "\r", where the notice body uses "\n".
    EXPECT_TRUE(
        balloon.alerts.first().startsWith("*NEW* Severe Weather Alert Active!|Weather Alert For: Tulsa, OK\r"
                                          "Winter Storm Warning\r"))
        << balloon.alerts.first().toStdString();
    // The balloon times out after 15000 ms, while the notice has no expiry.
    EXPECT_TRUE(balloon.alerts.first().endsWith("|15000"));
    router->showUpdateNotice(QStringLiteral("*UPDATE MESSAGE*"), QStringLiteral("done"), 10000);
    EXPECT_EQ(balloon.infos, QStringList{"*UPDATE MESSAGE*|done|10000"});
}

// A notification daemon the bus offers but cannot start (installed, yet failing without its
// display): the alert must not be lost.
TEST(AlertNotificationFailureTest, ServiceThatCannotStartLeavesTheAlertToTheBalloon)
{
    // The service file lets the bus offer the notification service, but its program, /bin/false,
    // makes every start fail.
    QTemporaryDir services;
    QFile file(services.filePath("org.freedesktop.Notifications.service"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[D-BUS Service]\nName=org.freedesktop.Notifications\nExec=/bin/false\n");
    file.close();
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.start(services.path())) << bus.why().toStdString();
    {
        // The inner block destroys notifier and router before the named connection is dropped.
        DesktopNotifier notifier(bus.connect("failing-client"));
        EXPECT_TRUE(notifier.isAvailable()) << "startable counts as there";
        QStringList balloons;
        NotificationRouter router(notifier,
                                  {.showAlert = [&](const QString& t, const QString&, int) { balloons << t; },
                                   .hideAlert = {},
                                   .showInfo = {}});
        // Handed straight to the router. The failed activation must still end in exactly one
        // balloon call carrying the balloon title.
        router.showAlert({.balloonTitle = "*NEW* Severe Weather Alert Active!",
                          .balloonText = "text",
                          .summary = "*NEW* Severe Weather Alert Active!",
                          .body = "text",
                          .timeoutMs = 15000});
        // 20000 ms leaves time for the bus's start attempt to fail.
        EXPECT_TRUE(WaitUntil([&] { return !balloons.isEmpty(); }, 20000));
        EXPECT_EQ(balloons, QStringList{"*NEW* Severe Weather Alert Active!"});
    }
    QDBusConnection::disconnectFromBus("failing-client");
}

TEST(DesktopNotifierTest, BodyMarkupIsEscapedAndNoBusMeansNoService)
{
    EXPECT_EQ(DesktopNotifier::EscapedBody(QStringLiteral("A&B <i>x</i>")), "A&amp;B &lt;i&gt;x&lt;/i&gt;");
    // A connection under a name that was never connected has no bus, so no service is available.
    const DesktopNotifier offline(QDBusConnection(QStringLiteral("never-connected")));
    EXPECT_FALSE(offline.isAvailable());
}
