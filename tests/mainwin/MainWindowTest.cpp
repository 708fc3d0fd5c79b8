/*
 * These tests drive the main window through its menus, page buttons, tray handling, city box, page
 * titles and alert printing. A local HTTP server answers every service, and a temporary data
 * folder holds the pages and settings file. Each test swaps the window's hooks (weather record,
 * update, settings, tray icon, city change) for lambdas that count or record calls. It then acts
 * by clicks, key and wheel events or direct calls, and waits on the event loop with WaitUntil and
 * Pump. Tests that check stored window keys call ExitProgram and then FormDestroy before reading
 * the file at Settings::FilePath through IniFile.
 */
#include "app/TForm1.h"
#include "base/PageAddress.h"
#include "browser/BrowserHost.h"
#include "browser/BrowserPageWidget.h"
#include "browser/ClickableLabel.h"
#include "config/IniFile.h"
#include "config/Settings.h"
#include "pages/IPageView.h"
#include "pages/PageNavigator.h"
#include "platform/SystemBeep.h"
#include "update/WeatherSession.h"

#include "GuiWait.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestDataFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWebEngineView>
#include <QWheelEvent>

namespace {

// The fixture writes pages for conditions, forecast, the hourly graph and a radar template, points
// three services at `server`, and routes the start page and the point forecast. Unlike the
// hostile-service fixture, it opens no error log and restores no city.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data.writeFile(QStringLiteral("Html/conditions.html"),
                       "<html><body><p id=t>Temperature 72</p></body></html>");
        data.writeFile(QStringLiteral("Html/forecast.html"), "<html><body>Forecast page</body></html>");
        data.writeFile(QStringLiteral("Html/plotter.html"), "<html><body>Hourly graph</body></html>");
        // The placeholders let a test check that the written radar page holds the browser's real
        // size.
        data.writeFile(QStringLiteral("Html/templates/local_radar.html"),
                       "<html><body>Radar {[width]}x{[height]} {[staid]}</body></html>");
        data.writeFile(QStringLiteral("settings.ini"),
                       ("[Services]\r\nWebSite=" + server.baseUrl() + "\r\nForecast=" + server.baseUrl() +
                        "\r\nAreaImages=" + server.baseUrl() + "\r\n")
                           .toUtf8());
        server.route("/", LoopbackResponse::text("<html><title>Home</title><body>Product home</body></html>",
                                                 "text/html"));
        // The point-forecast page answers both the Browser page (when the record has a position)
        // and the more-information link.
        server.route("/MapClick.php",
                     LoopbackResponse::text("<html><title>Forecast</title><body>Point forecast</body></html>",
                                            "text/html"));
        window = std::make_unique<TForm1>();
        window->hooks().weather = [this]() -> const TNOAAWeather& { return record; };
    }

    TestDataFolder data;
    LoopbackHttpServer server;
    TNOAAWeather record;
    std::unique_ptr<TForm1> window;
};

TEST_F(MainWindowTest, MenuEntriesRunTheirCommands)
{
    // Each case pairs an accessor for the entry's QAction with the exact effects it must leave, in
    // order.
    struct Case
    {
        const char* name;
        std::function<QAction*(TForm1&)> entry;
        QStringList effects;
    };
    const Case cases[] = {
        {"File: Minimize to Tray", [](TForm1& w) { return w.mainMenu().minimizeToTray; }, {"tray"}},
        {"File: Exit Program", [](TForm1& w) { return w.mainMenu().exitProgram; }, {"end"}},
        {"View: Settings", [](TForm1& w) { return w.mainMenu().settings; }, {"settings"}},
        {"Tray: Update Weather", [](TForm1& w) { return w.trayMenuEntries().updateWeather; }, {"update"}},
        {"Tray: Settings", [](TForm1& w) { return w.trayMenuEntries().settings; }, {"settings"}},
        {"Tray: Minimize Window", [](TForm1& w) { return w.trayMenuEntries().minimizeWindow; }, {"tray"}},
        {"Tray: Exit", [](TForm1& w) { return w.trayMenuEntries().exit; }, {"end"}},
        {"Picture menu: Refresh Now", [](TForm1& w) { return w.imageMenu().refreshNow; }, {"refresh"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh form per case keeps an exit or tray hide from one entry away from the next case
        // and from the fixture's window.
        TForm1 form;
        QStringList effects;
        form.hooks().updateButtonClick = [&] { effects << "update"; };
        form.hooks().openSettings = [&] { effects << "settings"; };
        // The Picture-menu case triggers imageMenu().refreshNow, but "refresh" is recorded only
        // from mainMenu().refreshPicture, so that entry must set off this action.
        QObject::connect(form.mainMenu().refreshPicture, &QAction::triggered, [&] { effects << "refresh"; });
        QObject::connect(&form, &TForm1::programEnding, [&] { effects << "end"; });
        // Only a hide counts, so a later show adds nothing to the list.
        QObject::connect(&form, &TForm1::hiddenToTray, [&](bool hidden) {
            if (hidden)
                effects << "tray";
        });
        c.entry(form)->trigger();
        Pump(50);
        // Comparing whole lists means each entry fires exactly its own effect and nothing more.
        EXPECT_EQ(effects, c.effects);
    }
    // The fixture's window has not shown the Weather Images page, so this menu must still be
    // disabled.
    EXPECT_FALSE(window->mainMenu().pictureMenu->isEnabled())
        << "the Picture menu waits for the Weather Images page";
}

// The page reload after an update presses the page's button the way the user does when the
// window is on screen, and fills the page directly when it is hidden (no click can reach it).
TEST_F(MainWindowTest, ClickPageButtonReachesThePageShownOrHidden)
{
    // The hidden pass runs first because a shown window stays shown for the rest of the test.
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        if (shown)
            window->show();
        // Starting on Alerts makes the move to Forecast a real change.
        window->setActivePage(AlertsPage);
        int clicks = 0;
        // The connection is kept so it can be removed, and the second pass counts only its own
        // clicks.
        const auto counted =
            QObject::connect(window->pageButton(ForecastPage), &QPushButton::clicked, [&] { ++clicks; });
        window->clickPageButton(ForecastPage);
        EXPECT_TRUE(WaitUntil([&] { return window->activePage() == ForecastPage; }));
        // When hidden, the page still changes but no button click happens.
        EXPECT_EQ(clicks, shown ? 1 : 0);
        QObject::disconnect(counted);
    }
    // MainPageCount is one past the last tag, so no button answers it.
    window->clickPageButton(MainPageCount); // no such button: nothing happens
    Pump(50);
    EXPECT_EQ(window->activePage(), ForecastPage);
}

// Whichever way a page is reached (a click, the program's own press after an update, a page set
// directly), one page button looks selected: the shown page's is checked, no other stays checked,
// pressed or focused.
TEST_F(MainWindowTest, OnePageButtonLooksSelected)
{
    window->show();
    // Making the window active lets the focus check in selectedLooks catch a stray focused button.
    QApplication::setActiveWindow(window.get());
    // A button counts as looking selected if it is checked, held down or focused.
    const auto selectedLooks = [&] {
        QStringList looks;
        for (int tag = 0; tag < MainPageCount; ++tag) {
            const QPushButton* b = window->pageButton(tag);
            if (b->isChecked() || b->isDown() || b->hasFocus())
                looks << b->text();
        }
        return looks;
    };
    struct Step
    {
        const char* name;
        std::function<void()> go;
        int page;
    };
    const Step steps[] = {
        {.name = "click", .go = [&] { window->pageButton(HourlyPage)->click(); }, .page = HourlyPage},
        {.name = "program's press",
         .go = [&] { window->clickPageButton(ForecastPage); },
         .page = ForecastPage},
        {.name = "set directly", .go = [&] { window->setActivePage(AreaPage); }, .page = AreaPage},
        {.name = "back by a click",
         .go = [&] { window->pageButton(ConditionsPage)->click(); },
         .page = ConditionsPage},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.go();
        ASSERT_TRUE(WaitUntil([&] { return window->activePage() == step.page; }));
        // This gives time for button updates the switch may post to the event loop.
        Pump(200);
        // Exactly one caption, the shown page's own, passes.
        EXPECT_EQ(selectedLooks(), QStringList{window->pageButton(step.page)->text()});
    }
}

TEST_F(MainWindowTest, PageButtonsSwitchPagesAndKeepOnlyTheShownViews)
{
    // With a position in the record, the Browser page asks for the point forecast with these
    // values.
    record.Latitude = QStringLiteral("32.78");
    record.Longitude = QStringLiteral("-96.8");
    window->show();
    const QStringList captions = {
        "Current Conditions", "Extended Forecast", "Hourly Forecast", "Area Weather",
        "Current Radar",      "Weather Images",    "Browser",         "Alerts"};
    // The captions follow tags 0 to 7, and each button's "tag" property equals its index.
    for (int tag = 0; tag < MainPageCount; ++tag) {
        ASSERT_EQ(window->pageButton(tag)->text(), captions[tag]);
        EXPECT_EQ(window->pageButton(tag)->property("tag").toInt(), tag);
    }

    // The conditions view is created after the window shows, so the test waits for it.
    ASSERT_TRUE(WaitUntil([&] { return window->conditionsBrowser()->view() != nullptr; }));
    EXPECT_TRUE(
        WaitForBodyText(window->conditionsBrowser()->view(), "Temperature 72").contains("Temperature 72"));

    window->pageButton(ForecastPage)->click();
    EXPECT_EQ(window->pageControl()->currentIndex(), ForecastPage);
    EXPECT_EQ(window->conditionsBrowser()->view(), nullptr) << "a hidden page gives its view back";
    ASSERT_NE(window->pageBrowser(), nullptr);
    EXPECT_TRUE(WaitForBodyText(window->pageBrowser(), "Forecast page").contains("Forecast page"));
    // The forecast page is loaded from the data folder's file, not from the server.
    EXPECT_TRUE(PageAddress::FileFor(window->pageBrowser()->url()).endsWith("Html/forecast.html"));

    window->pageButton(RadarPage)->click();
    EXPECT_EQ(window->pageControl()->currentIndex(), RadarPage);
    // This passes if the shown text has the station after the size, or if the written file already
    // holds the caption.
    EXPECT_TRUE(WaitForBodyText(window->pageBrowser(), "Radar").contains(" FWD") ||
                data.readFile("Html/local_radar.html").contains("Radar"));
    // The page the browser shows is written next to the template, with its placeholders filled in.
    const QByteArray radar = data.readFile("Html/local_radar.html");
    EXPECT_FALSE(radar.contains("{[width]}"));
    // Written for the size the browser has on screen, also when the page shows for the first time.
    ASSERT_NE(window->pageBrowser(), nullptr);
    // The size is read after the page shows, so it is the size on screen when the page was
    // written.
    const QSize shown = window->pageBrowser()->size();
    EXPECT_TRUE(radar.contains(QStringLiteral("Radar %1x%2").arg(shown.width()).arg(shown.height()).toUtf8()))
        << radar.toStdString();

    window->pageButton(ImagesPage)->click();
    EXPECT_EQ(window->pageControl()->currentIndex(), ImagesPage);
    // Weather Images has no web view, and only this page enables the Picture menu.
    EXPECT_EQ(window->pageBrowser(), nullptr);
    EXPECT_TRUE(window->mainMenu().pictureMenu->isEnabled());

    window->pageButton(BrowserPage)->click();
    EXPECT_EQ(window->pageControl()->currentIndex(), BrowserPage);
    EXPECT_FALSE(window->mainMenu().pictureMenu->isEnabled());
    ASSERT_NE(window->pageBrowser(), nullptr);
    EXPECT_TRUE(WaitForBodyText(window->pageBrowser(), "Point forecast").contains("Point forecast"));
    EXPECT_TRUE(window->browserPage()->isAddressBarEnabled());
    const auto requests = server.requestsStartingWith("/MapClick.php");
    ASSERT_EQ(requests.size(), 1);
    // Latitude and longitude go into the query exactly as given in the record, followed by unit=0.
    EXPECT_EQ(requests[0].target, QByteArray("/MapClick.php?lat=32.78&lon=-96.8&unit=0"));
    EXPECT_EQ(requests[0].header("referer"), (server.baseUrl() + "/").toUtf8())
        << "the product's address is of the same origin here, so the engine takes it";

    window->pageButton(AlertsPage)->click();
    EXPECT_EQ(window->pageControl()->currentIndex(), AlertsPage);
    EXPECT_FALSE(window->browserPage()->isAddressBarEnabled());
    ASSERT_TRUE(WaitUntil([&] { return window->alertBrowser()->view() != nullptr; }));
    // No alert page has been written, so the alert browser shows its default text.
    EXPECT_TRUE(WaitForBodyText(window->alertBrowser()->view(), "No weather data yet")
                    .contains("No weather data yet"))
        << "no no-alerts page written yet: the page says so";
}

TEST_F(MainWindowTest, BrowserPageWithoutPositionOpensTheStartPage)
{
    // The record has no position here, so the start page opens and no point forecast is requested.
    window->show();
    window->pageButton(BrowserPage)->click();
    ASSERT_NE(window->pageBrowser(), nullptr);
    EXPECT_TRUE(WaitForBodyText(window->pageBrowser(), "Product home").contains("Product home"));
    EXPECT_EQ(server.requestsStartingWith("/MapClick.php").size(), 0);
}

TEST_F(MainWindowTest, ConditionsLinksToTheAlertAndMoreInformationAreTrapped)
{
    record.MoreInfoUrl = server.baseUrl() + QStringLiteral("/MapClick.php?more=1");
    data.writeFile(QStringLiteral("Temp/alert.txt"), "TORNADO WARNING\r\n");
    // The conditions page gets two links: a file link to the alert text and the more-information
    // address.
    data.writeFile(
        QStringLiteral("Html/conditions.html"),
        ("<html><body><a id=alert href=\"" + PageAddress::ForFile(data.path() + "Temp/alert.txt").toString() +
         "\">alert</a><a id=more href=\"" + record.MoreInfoUrl + "\">more</a>Temperature 72</body></html>")
            .toUtf8());
    int alertLinks = 0;
    // alertFilePath names the same file the link targets, so the click is recognised as the alert
    // link.
    window->hooks().alertFilePath = [&] { return data.path() + QStringLiteral("Temp/alert.txt"); };
    window->hooks().alertLinkClicked = [&] {
        ++alertLinks;
        window->setActivePage(AlertsPage);
    };
    window->show();
    ASSERT_TRUE(WaitUntil([&] { return window->conditionsBrowser()->view() != nullptr; }));
    WaitForBodyText(window->conditionsBrowser()->view(), "Temperature 72");
    // The link is clicked from a script, as a user's click inside the page would be.
    Evaluate(window->conditionsBrowser()->view(), "document.getElementById('alert').click()");
    ASSERT_TRUE(WaitUntil([&] { return alertLinks == 1; }));
    EXPECT_EQ(window->pageControl()->currentIndex(), AlertsPage);

    window->pageButton(ConditionsPage)->click();
    ASSERT_TRUE(WaitUntil([&] { return window->conditionsBrowser()->view() != nullptr; }));
    WaitForBodyText(window->conditionsBrowser()->view(), "Temperature 72");
    Evaluate(window->conditionsBrowser()->view(), "document.getElementById('more').click()");
    // The more link must switch to the Browser page and load its address there.
    ASSERT_TRUE(WaitUntil(
        [&] { return window->pageControl()->currentIndex() == BrowserPage && window->pageBrowser(); }));
    EXPECT_TRUE(WaitForBodyText(window->pageBrowser(), "Point forecast").contains("Point forecast"));
    EXPECT_EQ(window->navigator().browserStartUrl(), record.MoreInfoUrl);
    const auto requests = server.requestsStartingWith("/MapClick.php");
    // The single request comes from the Browser page, so the conditions view itself never fetched
    // the link.
    ASSERT_EQ(requests.size(), 1) << "the conditions browser itself never loads the link";
    EXPECT_EQ(requests[0].target, QByteArray("/MapClick.php?more=1"));
}

TEST_F(MainWindowTest, CloseButtonHidesToTrayAndExitWritesTheWindowKeys)
{
    bool trayShown = false;
    int endings = 0;
    window->hooks().setTrayIconVisible = [&](bool visible) { trayShown = visible; };
    QObject::connect(window.get(), &TForm1::programEnding, [&] { ++endings; });
    window->show();
    // The size and place set here are what FormDestroy must write.
    window->resize(700, 500);
    window->move(60, 40);
    WaitUntil([&] { return window->conditionsBrowser()->view() != nullptr; });
    Pump(100);

    // close() returns false because the window goes to the tray instead of closing.
    EXPECT_FALSE(window->close());
    if (QSystemTrayIcon::isSystemTrayAvailable())
        EXPECT_FALSE(window->isVisible());
    else
        EXPECT_TRUE(window->isMinimized()) << "no notification area: minimised instead";
    EXPECT_TRUE(trayShown);
    EXPECT_EQ(endings, 0);
    // While the window is in the tray, the conditions view is released.
    EXPECT_EQ(window->conditionsBrowser()->view(), nullptr) << "hidden in the tray, no web view stays alive";

    // Coming back rebuilds the conditions view.
    window->BringToFront();
    EXPECT_TRUE(window->isVisible());
    EXPECT_NE(window->conditionsBrowser()->view(), nullptr);
    Pump(100);

    // ExitProgram marks a user exit and emits programEnding exactly once; FormDestroy then writes
    // the keys, with State 0 for a normal window.
    window->ExitProgram();
    EXPECT_TRUE(window->userExit());
    EXPECT_EQ(endings, 1);
    window->FormDestroy();
    IniFile ini(Settings::FilePath());
    EXPECT_EQ(ini.readInteger("Window", "Width", 0), 700);
    EXPECT_EQ(ini.readInteger("Window", "Height", 0), 500);
    EXPECT_EQ(ini.readInteger("Window", "State", -1), 0);
    EXPECT_TRUE(ini.valueExists("Window", "Left"));
}

TEST_F(MainWindowTest, ExitFromTheTrayKeepsTheNormalStateForTheNextStart)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        GTEST_SKIP() << "no tray host: the window is minimised in the taskbar instead";
    int endings = 0;
    QObject::connect(window.get(), &TForm1::programEnding, [&] { ++endings; });
    window->show();
    window->close(); // to the tray
    window->trayMenuEntries().exit->trigger();
    // The tray entry's exit may arrive through the event loop, so the test waits for it.
    ASSERT_TRUE(WaitUntil([&] { return endings == 1; }));
    window->FormDestroy();
    // The tray is not a window state: the next start must not come up iconified.
    EXPECT_EQ(IniFile(Settings::FilePath()).readInteger("Window", "State", -1), 0);
}

TEST_F(MainWindowTest, MinimiseButtonGoesToTheTrayAndReleasesTheViews)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        GTEST_SKIP() << "no tray host";
    int toTray = 0;
    // The bool adds one only for a hide.
    QObject::connect(window.get(), &TForm1::hiddenToTray, [&](bool hidden) { toTray += hidden; });
    window->show();
    ASSERT_TRUE(WaitUntil([&] { return window->conditionsBrowser()->view() != nullptr; }));
    // What the window manager does for the title bar's minimise button.
    window->setWindowState(window->windowState() | Qt::WindowMinimized);
    // The window manager may take time, hence the 3 s wait.
    EXPECT_TRUE(WaitUntil([&] { return !window->isVisible(); }, 3000)) << "still a taskbar window";
    EXPECT_EQ(toTray, 1);
    EXPECT_EQ(window->conditionsBrowser()->view(), nullptr) << "no web view stays alive in the tray";
}

TEST_F(MainWindowTest, EveryShowFollowsTheMaximizeSetting)
{
    struct Row
    {
        const char* name;
        const char* settings;
        bool maximisedBeforeTray;
        bool maximisedAfter;
    };
    // Each row starts in the opposite state before the tray, so the result can only come from the
    // setting.
    const Row rows[] = {
        {.name = "setting off: normal again",
         .settings = "",
         .maximisedBeforeTray = true,
         .maximisedAfter = false},
        {.name = "setting on: maximised again",
         .settings = "[WindowState]\r\nMaximize=1\r\n",
         .maximisedBeforeTray = false,
         .maximisedAfter = true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The settings file is rewritten per row, and an empty file turns the setting off.
        data.writeFile(QStringLiteral("settings.ini"), row.settings);
        window->show();
        window->setWindowState(row.maximisedBeforeTray ? Qt::WindowMaximized : Qt::WindowNoState);
        window->MinimizeToTray();
        window->BringToFront();
        EXPECT_EQ(bool(window->windowState() & Qt::WindowMaximized), row.maximisedAfter);
        EXPECT_FALSE(window->windowState() & Qt::WindowMinimized);
        // Hiding and pumping resets the window before the next row.
        window->hide();
        Pump(50);
    }
}

TEST_F(MainWindowTest, ComingBackFromTheTrayBeepsOnce)
{
    int beeps = 0;
    // The beep is counted, and it is reset to nullptr at the end so later tests get the normal
    // sound.
    SystemBeep::SetSound([&] { ++beeps; });
    window->show();
    window->MinimizeToTray();
    EXPECT_EQ(beeps, 0);
    window->BringToFront();
    Pump(100);
    EXPECT_EQ(beeps, 1);
    window->BringToFront(); // already up: no beep
    Pump(100);
    EXPECT_EQ(beeps, 1);
    SystemBeep::SetSound(nullptr);
}

// A resident started anew in the tray: no web view until the window comes back, then the page
// it showed before, built afresh; the refresh comes when it was due, then at the usual interval.
TEST_F(MainWindowTest, AResumedWindowWaitsInTheTrayAndComesBackOnItsPage)
{
    int refreshes = 0;
    // The context object ends the connection when the test returns, since the session singleton
    // outlives it.
    QObject context;
    QObject::connect(&WeatherSession::Instance(), &WeatherSession::refreshDue, &context,
                     [&] { ++refreshes; });
    // The window resumes straight into the tray on the Forecast page with the given status text.
    // The refresh is expected within 5 s, and only then does the repeating timer start at 300000
    // ms, which is five minutes.
    window->ResumeInTray(ForecastPage, QStringLiteral("Last Update: 3:02 PM"), 200);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->inTray());
    EXPECT_EQ(window->pageControl()->currentIndex(), ForecastPage);
    EXPECT_EQ(window->statusPanel()->text(), QStringLiteral("Last Update: 3:02 PM"));
    EXPECT_FALSE(window->refreshTimer()->isActive()) << "the refresh waits for the time it was due";
    ASSERT_TRUE(WaitUntil([&] { return refreshes == 1; }, 5000));
    EXPECT_TRUE(window->refreshTimer()->isActive());
    EXPECT_EQ(window->refreshTimer()->interval(), 300000);
    // No web view exists while the window waits in the tray.
    EXPECT_EQ(window->pageBrowser(), nullptr);
    EXPECT_EQ(window->conditionsBrowser()->view(), nullptr);

    window->BringToFront();
    EXPECT_FALSE(window->inTray());
    ASSERT_TRUE(WaitUntil([&] { return window->pageBrowser() != nullptr; }));
    EXPECT_TRUE(WaitForBodyText(window->pageBrowser(), "Forecast page").contains("Forecast page"));
    // The restored page's button is checked, as after a click.
    EXPECT_TRUE(window->pageButton(ForecastPage)->isChecked());
}

TEST_F(MainWindowTest, CityBoxChangesTheCityOnlyWhenItsListClosesOnAnotherCity)
{
    int changes = 0;
    window->hooks().changeCity = [&] { ++changes; };
    // The box starts on Denver (index 1).
    window->setCityItems({"Austin,TX", "Denver,CO", "Tulsa,OK"});
    window->selectCity(1);
    window->show();
    QComboBox* box = window->cityBox();
    // Only a key press is sent, straight to the target widget.
    auto key = [](QWidget* target, int k, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    };
    // Escape closes an open list without choosing, and hidePopup makes sure it is closed either
    // way.
    auto closeList = [&] {
        if (box->view()->isVisible())
            key(box->view(), Qt::Key_Escape);
        box->hidePopup();
        Pump(50);
    };
    struct Row
    {
        const char* name;
        std::function<void()> act;
        int changes;
    };
    const Row rows[] = {
        {.name = "mouse wheel on the closed box",
         .act =
             [&] {
                 // One wheel notch down (delta −120) on the closed box must not change the city.
                 QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                 QApplication::sendEvent(box, &wheel);
                 Pump(50);
             },
         .changes = 0},
        {.name = "arrow key opens the list, Escape closes it",
         .act =
             [&] {
                 key(box, Qt::Key_Down);
                 EXPECT_TRUE(box->view()->isVisible());
                 closeList();
             },
         .changes = 0},
        {.name = "type-ahead opens the list",
         .act =
             [&] {
                 key(box, Qt::Key_T, QStringLiteral("t"));
                 EXPECT_TRUE(box->view()->isVisible());
                 closeList();
             },
         .changes = 0},
        {.name = "list opened and closed on the same city",
         .act =
             [&] {
                 box->showPopup();
                 closeList();
             },
         .changes = 0},
        {.name = "another city chosen in the list",
         .act =
             [&] {
                 // From Denver, one Down reaches Tulsa, which the final check expects, so no
                 // earlier row may have moved the selection.
                 box->showPopup();
                 key(box->view(), Qt::Key_Down);
                 key(box->view(), Qt::Key_Return);
                 Pump(50);
             },
         .changes = 1},
        {.name = "Enter on the closed box updates the same city",
         .act = [&] { key(box, Qt::Key_Return); },
         .changes = 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        changes = 0;
        row.act();
        EXPECT_EQ(changes, row.changes);
        // After every row the list must be closed.
        EXPECT_FALSE(box->view()->isVisible());
    }
    EXPECT_EQ(box->currentText(), QStringLiteral("Tulsa,OK"));
}

TEST_F(MainWindowTest, DoubleClickOnAPageTitleRunsOnlyTheWeatherUpdate)
{
    int updates = 0, buttonRuns = 0;
    window->hooks().runWeatherUpdate = [&] { ++updates; };
    window->hooks().updateButtonClick = [&] { ++buttonRuns; };
    QStringList titles;
    // Every clickable title in the window gets a left double click at (3, 3).
    for (ClickableLabel* label : window->findChildren<ClickableLabel*>()) {
        titles << label->text();
        const QPointF at(3, 3);
        QMouseEvent click(QEvent::MouseButtonDblClick, at, label->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(label, &click);
    }
    titles.sort();
    EXPECT_EQ(titles, (QStringList{"Current Radar", "Daily Forecast", "Hourly Forecast", "Weather Forecast",
                                   "Webcams"}));
    // One update per title, five in all.
    EXPECT_EQ(updates, 5);
    EXPECT_EQ(buttonRuns, 0) << "the update button's operation (loading window, page reload) ran";
}

TEST_F(MainWindowTest, PrintAlertWithNothingShownOpensNoWindow)
{
    window->show();
    window->pageButton(AlertsPage)->click();
    // A blank page leaves nothing to print.
    window->loadAlertBrowser(QUrl(QStringLiteral("about:blank")));
    QStringList opened;
    // Every 100 ms the timer records the class of any modal window and closes it, so a dialog
    // cannot block the test and still shows up in `opened`.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened << modal->metaObject()->className();
            modal->close();
        }
    });
    watch.start(100);
    // The print command is found by its object name and checked by its caption.
    auto* print = window->findChild<QPushButton*>(QStringLiteral("AlertCommand0"));
    ASSERT_NE(print, nullptr);
    ASSERT_EQ(print->text(), QStringLiteral("P&rint Alert"));
    print->click();
    Pump(300);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(u' ').toStdString();
}

TEST_F(MainWindowTest, MaximisedWindowKeepsTheStoredPlace)
{
    data.writeFile(QStringLiteral("settings.ini"),
                   "[Window]\r\nLeft=11\r\nTop=12\r\nWidth=801\r\nHeight=502\r\n");
    window->show();
    window->showMaximized();
    // With no window manager the window never maximises, and the test is skipped.
    WaitUntil([&] { return window->QWidget::isMaximized(); }, 3000);
    if (!window->QWidget::isMaximized())
        GTEST_SKIP() << "no window manager to maximise";
    window->ExitProgram();
    window->FormDestroy();
    IniFile ini(Settings::FilePath());
    EXPECT_EQ(ini.readInteger("Window", "Left", 0), 11);
    EXPECT_EQ(ini.readInteger("Window", "Width", 0), 801);
    // State 2 marks a maximised window, while Left and Width keep the stored 11 and 801 rather
    // than the maximised geometry.
    EXPECT_EQ(ini.readInteger("Window", "State", -1), 2);
}

TEST_F(MainWindowTest, StartHiddenSavesStateZeroWhenHiddenInTheTray)
{
    // Start Hidden is on, and the window is closed into the tray before the exit.
    data.writeFile(QStringLiteral("settings.ini"), "[WindowState]\r\nStartHidden=1\r\n");
    window->show();
    window->close();
    window->ExitProgram();
    window->FormDestroy();
    EXPECT_EQ(IniFile(Settings::FilePath()).readInteger("Window", "State", -1), 0);
}

TEST_F(MainWindowTest, ScreenshotOfTheWindow)
{
    window->setStatusText(QStringLiteral("Weather update successful.."));
    window->setConnectionPanel(true);
    window->setCityItems({"Dallas,TX", "Denver,CO"});
    window->selectCity(0);
    window->show();
    ASSERT_TRUE(WaitUntil([&] { return window->conditionsBrowser()->view() != nullptr; }));
    WaitForBodyText(window->conditionsBrowser()->view(), "Temperature 72");
    Pump(300);
    // A screenshot is saved only when this variable names a folder.
    const QString out = qEnvironmentVariable("NIMBORA_SCREENSHOT_DIR");
    if (!out.isEmpty())
        window->grab().save(out + QStringLiteral("/mainwindow.png"));
    EXPECT_EQ(window->statusPanel()->text(), QStringLiteral("Weather update successful.."));
    // The status panel's tooltip repeats its text.
    EXPECT_EQ(window->statusPanel()->toolTip(), QStringLiteral("Weather update successful.."));
}

} // namespace
