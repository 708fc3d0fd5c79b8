/*
 * Tests the report window that DiagnosticsWiring attaches to the main form. Ctrl+Shift+F10 starts
 * a report from any window, the window's text keeps earlier reports, and its buttons copy or
 * close. Each test starts with a loopback forecast address and a 50 ms session wait, and shows the
 * form, waiting up to 2000 ms for it to become the active window.
 */
#include "app/DiagnosticsWiring.h"
#include "app/TForm1.h"
#include "diagnostics/DiagnosticSession.h"
#include "diagnostics/Tdebug.h"
#include "update/UpdateCycle.h"
#include "weather/Http.h"

#include "support/LoopbackHttpServer.h"
#include "support/TestDataFolder.h"
#include "support/Wait.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// A key press as the application gets it; shortcuts come first.
void press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Press and release both go through sendEvent, the same path a real key takes through the
    // application.
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &up);
}

class TdebugWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.route(QStringLiteral("/MapClick.php"), LoopbackResponse::text("<dwml/>", "text/xml"));
        ForecastUrl = server.url(QStringLiteral("/MapClick.php?lat=1&lon=2"));
        wiring.session().setWaitMs(50);
        form.show();
        QApplication::setActiveWindow(&form);
        WaitUntil([&] { return QApplication::activeWindow() == &form; }, 2000);
    }
    void TearDown() override { ForecastUrl.clear(); }

    TestDataFolder data;
    LoopbackHttpServer server;
    TForm1 form;
    // Declared after form, so it is built with the form already present and destroyed before the
    // form.
    DiagnosticsWiring wiring{form};
};

} // namespace

TEST_F(TdebugWindowTest, CtrlShiftF10TwiceShowsBothReportsOldestFirst)
{
    Tdebug& window = wiring.window();
    EXPECT_FALSE(window.isVisible());
    press(&form, Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
    // The last label of the report marks that the whole report has arrived.
    ASSERT_TRUE(WaitUntil([&] { return window.text().contains(QStringLiteral("Observation Time: ")); }));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("DEBUG - NIMBORA"));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window.text().contains(QStringLiteral("Standbye.."))); // cleared before the report
    EXPECT_TRUE(window.text().contains(QStringLiteral("DirectX version: Qt ") + QLatin1String(qVersion()) +
                                       QStringLiteral(", OpenGL ")));
    const QString first = window.text();

    // The second press comes from the report window itself: the key works anywhere.
    press(&window, Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
    // The second report is appended: the text now has two Observation Time lines and still begins
    // with the first report.
    ASSERT_TRUE(WaitUntil([&] { return window.text().count(QStringLiteral("Observation Time: ")) == 2; }));
    EXPECT_TRUE(window.text().startsWith(first));
    EXPECT_EQ(window.text().count(QStringLiteral("Is Weather Reachable:True")), 2);
    // One forecast request per report.
    EXPECT_EQ(server.requestsTo(QStringLiteral("/MapClick.php")).size(), 2);

    window.closeButton()->click();
    EXPECT_FALSE(window.isVisible());
}

// The key works in every window of the program, whatever else is open or hidden.
TEST_F(TdebugWindowTest, CtrlShiftF10WorksWhileAModalDialogIsOpenOrTheWindowIsInTheTray)
{
    const struct
    {
        const char* name;
        bool modal;        // the key goes to a box in an application-modal dialog
        bool windowInTray; // the main window is hidden and the key goes to another window
    } cases[] = {
        {.name = "modal dialog over the main window", .modal = true, .windowInTray = false},
        {.name = "main window in the tray", .modal = false, .windowInTray = true},
        {.name = "modal dialog while the main window is in the tray", .modal = true, .windowInTray = true},
    };
    int reports = 0;
    for (const auto& c : cases) {
        if (c.windowInTray)
            form.hide();
        // In the tray cases the dialog has no parent, so the key reaches a top-level window while
        // the form is hidden.
        QDialog other(c.windowInTray ? nullptr : &form);
        if (c.modal)
            other.setWindowModality(Qt::ApplicationModal);
        auto* edit = new QLineEdit(&other);
        other.show();
        edit->setFocus();
        press(edit, Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
        // The window keeps every report, so the expected count grows by one per case.
        ++reports;
        EXPECT_TRUE(WaitUntil([&] {
            return wiring.window().text().count(QStringLiteral("Observation Time: ")) == reports;
        })) << c.name;
        EXPECT_TRUE(wiring.window().isVisible()) << c.name;
        // The shortcut took the key, so nothing was typed into the box.
        EXPECT_TRUE(edit->text().isEmpty()) << c.name;
        // Both windows are hidden and the form is shown again, so each case starts from the same
        // state.
        other.hide();
        wiring.window().hide();
        form.show();
    }
}

// Ctrl only, Shift only, and the right modifiers with F9: none of these may start a report.
TEST_F(TdebugWindowTest, F10WithOnlyCtrlOrOnlyShiftDoesNothing)
{
    press(&form, Qt::Key_F10, Qt::ControlModifier);
    press(&form, Qt::Key_F10, Qt::ShiftModifier);
    press(&form, Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
    // Gives a wrongly started report time to show up before the checks.
    Pump(200);
    EXPECT_FALSE(wiring.window().isVisible());
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(wiring.session().reportList().isEmpty());
}

TEST_F(TdebugWindowTest, CopyToClipboardCopiesTheWholeTextAndSaysSo)
{
    wiring.session().run();
    QString boxText;
    // The message box is modal and click() does not return until it closes, so a timer set
    // beforehand reads its text and accepts it.
    QTimer::singleShot(100, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxText = box->text();
            box->accept();
        }
    });
    wiring.window().copyButton()->click();
    EXPECT_EQ(boxText, QStringLiteral("Copied to Clipboard.."));
    EXPECT_EQ(QApplication::clipboard()->text(), wiring.window().text());
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QStringLiteral("--------------- WEATHER DATA")));

    // A screenshot of the window is saved only when this variable names a folder.
    const QString out = qEnvironmentVariable("NIMBORA_SCREENSHOT_DIR");
    if (!out.isEmpty())
        wiring.window().grab().save(out + QStringLiteral("/tdebug.png"));
}
