/*
 * Tests the wiring between the main window's menu entries and the update check. A loopback HTTP
 * server serves the update information file, and its address replaces the update service's. Each
 * test triggers a menu entry and answers the modal box the check opens from a timer. It then
 * checks that box's object name and text, the status panel and the server's request log. The
 * fixture members are built in declaration order, so the wiring is made after the window it is
 * given.
 */
#include "app/UpdateCheckWiring.h"
#include "app/ImagesPageWidget.h"
#include "app/TForm1.h"
#include "base/StatusLine.h"
#include "browser/BrowserHost.h"
#include "config/ServiceAddresses.h"
#include "updatecheck/UpdateCheckController.h"

#include "support/LoopbackHttpServer.h"
#include "support/TestDataFolder.h"
#include "support/Wait.h"

#include <gtest/gtest.h>
#include <optional>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QWebEngineView>

namespace {

// The path below the service address from which the check fetches its information file.
const QString kInfoPath = QStringLiteral("/autoupdator/nimbora_update.inf");

// What answerNextBox recorded from the modal box: its object name and its text.
struct SeenBox
{
    QString name;
    QString text;
};

// Answers the next box of the check with `button`; `seen` receives what it showed.
void answerNextBox(QMessageBox::StandardButton button, SeenBox& seen)
{
    // The tests read `seen` right after trigger returns, so the box runs inside that call. The
    // answer is therefore scheduled beforehand and fires 100 ms later.
    QTimer::singleShot(100, [&seen, button] {
        // If no message box is modal when the timer fires, nothing is recorded and `seen` stays
        // empty.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = {box->objectName(), box->text()};
            // When the screenshot variable names a folder, an image of the box is saved there
            // under the box's object name.
            const QString out = qEnvironmentVariable("NIMBORA_SCREENSHOT_DIR");
            if (!out.isEmpty())
                box->grab().save(out + u'/' + box->objectName() + QStringLiteral(".png"));
            // done() ends the box's modal loop with the given button as its result.
            box->done(button);
        }
    });
}

class UpdateCheckWiringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Points the update service at the loopback server before any check runs.
        ServiceAddresses::SetAddress(QString::fromLatin1(ServiceAddresses::kUpdates), server.baseUrl());
        // The default reply names a version the check treats as not newer, as the first test's
        // expectations show.
        serve("0.0.1");
    }
    void serve(const char* version)
    {
        // The reply is an [Update] section of key=value lines. Its Note holds markup, which a
        // later test expects to reach the box as literal text.
        server.route(kInfoPath, LoopbackResponse::text(QByteArray("[Update]\nVersion=") + version +
                                                       "\nDate=2026-12-01\nUrl=https://nimbora.app/get\n"
                                                       "Note=<b>Faster</b> start-up\n"));
    }

    TestDataFolder data;
    LoopbackHttpServer server;
    TForm1 form;
    UpdateCheckWiring wiring{form};
};

} // namespace

TEST_F(UpdateCheckWiringTest, BothMenuEntriesCheckAndSayWhenThereIsNoUpdate)
{
    // Both the main menu entry and the tray entry must reach the same check. Each pass resets the
    // request log and status text, so its checks see only its own run.
    for (QAction* entry : {form.mainMenu().checkForUpdate, form.trayMenuEntries().checkForProgramUpdates}) {
        server.clearRequests();
        form.setStatusText(QString());
        SeenBox seen;
        answerNextBox(QMessageBox::Ok, seen);
        entry->trigger();
        // Exactly one request per trigger: the check downloads the information file once.
        EXPECT_EQ(server.requestsTo(kInfoPath).size(), 1) << entry->text().toStdString();
        EXPECT_EQ(seen.name, QStringLiteral("LatestVersionBox")) << entry->text().toStdString();
        EXPECT_EQ(seen.text, QStringLiteral("You have the latest version.."));
        EXPECT_EQ(form.statusPanel()->text(), QStringLiteral("Update check: Ok"));
    }
}

TEST_F(UpdateCheckWiringTest, ANewerVersionIsNamedWithItsNoteAsPlainText)
{
    // A version far above the program's makes the check offer the update; answering No declines
    // it.
    serve("999.1.0");
    SeenBox seen;
    answerNextBox(QMessageBox::No, seen);
    form.mainMenu().checkForUpdate->trigger();
    EXPECT_EQ(seen.name, QStringLiteral("NewerVersionBox"));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("Nimbora 999.1.0 is available (released 2026-12-01)")));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("<b>Faster</b> start-up")));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("nimbora.app")));
}

TEST_F(UpdateCheckWiringTest, AFailedManualCheckSaysSo)
{
    // A 503 answer makes the download fail, which the manual check reports in its own box and in
    // the status panel.
    server.route(kInfoPath, LoopbackResponse::error(503));
    SeenBox seen;
    answerNextBox(QMessageBox::Ok, seen);
    form.trayMenuEntries().checkForProgramUpdates->trigger();
    EXPECT_EQ(seen.name, QStringLiteral("CheckFailedBox"));
    EXPECT_TRUE(seen.text.startsWith(
        QStringLiteral("The update check did not work: the update information could not be downloaded")));
    EXPECT_EQ(form.statusPanel()->text(), QStringLiteral("Update check: failed.."));
}

TEST_F(UpdateCheckWiringTest, TheCheckStopsEveryLoadingViewOfTheWindow)
{
    // The stalled route never answers, so a view loading it stays busy until something stops the
    // load.
    server.route("/stalled.html", LoopbackResponse::stall());
    const struct
    {
        const char* name;
        BrowserHost* host;
    } views[] = {
        {.name = "conditions", .host = form.conditionsBrowser()},
        {.name = "alert", .host = form.alertBrowser()},
        {.name = "weather image", .host = form.imagesPage()->viewer()},
    };
    // For each of the window's three browser hosts, a load is started and seen to reach the server
    // before the check is triggered.
    for (const auto& v : views) {
        server.clearRequests();
        v.host->setUrl(QUrl(server.url("/stalled.html")));
        QWebEngineView* view = v.host->ensureView();
        std::optional<bool> finished;
        QObject::connect(view, &QWebEngineView::loadFinished, view, [&finished](bool ok) { finished = ok; });
        ASSERT_TRUE(WaitUntil([&] { return !server.requestsTo("/stalled.html").isEmpty(); })) << v.name;
        SeenBox seen;
        answerNextBox(QMessageBox::Ok, seen);
        form.mainMenu().checkForUpdate->trigger();
        // The check must end the pending load: loadFinished has to arrive within 3000 ms, and with
        // false.
        EXPECT_TRUE(WaitUntil([&] { return finished.has_value(); }, 3000)) << v.name << " still loading";
        EXPECT_EQ(finished, std::optional(false)) << v.name;
        v.host->release();
    }
}
