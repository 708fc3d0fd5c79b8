// The main window's start-up with the real update cycle against a loopback forecast service:
// the first update fills the conditions page, the pages built from it open, the graph lands.
#include "app/AppStartup.h"
#include "app/MainWindowWiring.h"
#include "app/TForm1.h"
#include "app/UpdateWiring.h"
#include "base/AppGlobals.h"
#include "base/PageAddress.h"
#include "browser/BrowserHost.h"
#include "config/CityList.h"
#include "config/Options.h"
#include "pages/IPageView.h"
#include "tray/TrayActions.h"
#include "tray/TrayController.h"
#include "tray/TrayIcons.h"
#include "tray/TrayPresence.h"
#include "update/UpdateCycle.h"
#include "weather/Http.h"
#include "weather/NOAAWeather.h"

#include "GuiWait.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestDataFolder.h"
#include "update/WeatherSession.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Canned reply for the sun route, which the settings below select with SunSource=form: a pre block
// holding one Sunrise and one Sunset line, with CRLF line ends.
const QByteArray kSunReply = "<html><body><pre>\r\n             SUN\r\n"
                             "Sunrise                   7:21 a.m.\r\nSunset                    4:45 p.m.\r\n"
                             "</pre></body></html>\r\n";

// Each test gets its own data folder and loopback server, and every service URL in the written
// settings points at that server, so the whole update cycle runs against canned replies. start()
// builds the form and its wiring, and TearDown takes them down in the reverse order before
// resetting the shared globals.
class StartupFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Runs before any file is written; a result of zero or less fails the test at once.
        ASSERT_GT(AppStartup::PrepareDataFolder(), 0);
        // All four service URLs get the same loopback base URL, and the load screen is disabled.
        data.writeFile(
            QStringLiteral("settings.ini"),
            QStringLiteral(
                "[Services]\r\nForecast=%1\r\nSunMoon=%1\r\nSunSource=form\r\nWeatherApi=%1\r\nWebSite=%1\r\n"
                "[General]\r\nDisableLoadScreen=1\r\n")
                .arg(server.baseUrl())
                .toUtf8());
        // One saved city whose CityCode sends MapClick.php requests to the loopback server;
        // Total=1 with the indexes at 0 makes it the city in use, which is why the first test
        // expects "Denver,CO" in the city box.
        data.writeFile(
            QStringLiteral("weatherdata.ini"),
            QStringLiteral(
                "[Forecasts]\r\nTotal=1\r\nLastIdx=0\r\nCIdx=0\r\n[Forecast0]\r\nCity=Denver,CO\r\n"
                "CityCode=%1/MapClick.php?lat=39.53&lon=-104.91\r\nSite=BOU\r\n"
                "SunCity=Denver, CO\r\n")
                .arg(server.baseUrl())
                .toUtf8());
        // The DWML file answers the forecast requests made through MapClick.php; start() adds a
        // separate route for the graphical page's address.
        QFile dwml(FixturePath(QStringLiteral("dwml/denver-co-2020-12-30.xml")));
        ASSERT_TRUE(dwml.open(QIODevice::ReadOnly));
        // Routes are registered before start() because FormCreate runs the first update
        // synchronously; the tests read its results right after start() returns.
        server.route("/MapClick.php", LoopbackResponse::text(dwml.readAll(), "text/xml; charset=ISO-8859-1"));
        server.route("/cgi-bin/aa_pap.pl", LoopbackResponse::text(kSunReply, "text/html"));
        // The plotter route serves 13 bytes typed image/png, and the first test expects exactly
        // these bytes in Temp/plotter.png.
        server.route("/meteograms/Plotter.php",
                     LoopbackResponse::text(QByteArray("\x89PNG\r\n\x1a\ngraph", 13), "image/png"));
        // Forces the online state for the test; TearDown sets it back with -1.
        Http::SetOnlineOverride(1);
        // Options, the weather record and the last-failed flag are global, so they are cleared
        // here so that an earlier test's update cannot leak in; TearDown clears the first two
        // again.
        ResetOptions();
        WeatherRecord() = TNOAAWeather();
        WeatherSession::Instance().setLastUpdateFailed(false);
    }
    void TearDown() override
    {
        // The wiring was built from the form, so it goes first, and UpdateWiring is uninstalled
        // while the form it was installed on still exists.
        wiring.reset();
        UpdateWiring::Uninstall();
        form.reset();
        Http::SetOnlineOverride(-1);
        CityList::ResetHooks();
        WeatherRecord() = TNOAAWeather();
        ResetOptions();
    }

    // The update wiring and the window wiring must exist before FormCreate, which runs the first
    // update; with show false the window stays hidden and no web view is made, as the tray test
    // needs.
    void start(bool show = true)
    {
        form = std::make_unique<TForm1>();
        UpdateWiring::Install(*form);
        wiring = std::make_unique<MainWindowWiring>(*form);
        // The graphical page names its graph the way the service does.
        const QString graphical =
            "/MapClick.php?lat=39.56&lon=-104.85&smap=1&unit=0&lg=en&FcstType=graphical";
        // Registered before FormCreate, because the update fetches this page and then the plotter
        // image its img src names; the &amp; is the HTML-escaped ampersand of that address.
        server.route(graphical,
                     LoopbackResponse::text("<img src=\"meteograms/Plotter.php?lat=39.56&amp;lon=-104.85\">",
                                            "text/html"));
        form->FormCreate(true);
        if (show)
            form->show();
    }

    TestDataFolder data;
    LoopbackHttpServer server;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<MainWindowWiring> wiring;
};

// By the time start() returns the update has run: the record has a temperature and the title,
// status panel and city box are set, while the web views appear later, so the page checks wait.
TEST_F(StartupFlowTest, FirstUpdateFillsTheConditionsPageAndThePagesBuiltFromIt)
{
    start();
    EXPECT_FALSE(WeatherSession::Instance().lastUpdateFailed());
    const QString temperature = WeatherRecord().Temperature;
    ASSERT_FALSE(temperature.isEmpty());
    EXPECT_EQ(form->windowTitle(),
              QStringLiteral("Nimbora v") + VersionText() + QStringLiteral(" by Corvane "));
    EXPECT_EQ(form->statusPanel()->text(), QStringLiteral("Weather update successful.."));
    EXPECT_EQ(form->cityBox()->currentText(), QStringLiteral("Denver,CO"));

    // The conditions view is created lazily and loads asynchronously, so the test waits first for
    // the view, then for body text that holds the record's temperature.
    ASSERT_TRUE(WaitUntil([&] { return form->conditionsBrowser()->view() != nullptr; }));
    const QString page = WaitForBodyText(form->conditionsBrowser()->view(), temperature);
    EXPECT_TRUE(page.contains(temperature)) << page.toStdString();
    EXPECT_TRUE(PageAddress::FileFor(form->conditionsBrowser()->url())
                    .endsWith(QStringLiteral("Html/conditions.html")));

    // The request targets are gathered only to print them when the plotter file is wrong, showing
    // whether the graphical page and the plotter were ever fetched.
    QStringList targets;
    for (const auto& r : server.requests())
        targets << QString::fromUtf8(r.target);
    EXPECT_EQ(data.readFile(QStringLiteral("Temp/plotter.png")), QByteArray("\x89PNG\r\n\x1a\ngraph", 13))
        << targets.join(u' ').toStdString();

    // Clicking the Forecast button builds that page from the update's data; "Tonight" is expected
    // in its body.
    form->pageButton(ForecastPage)->click();
    ASSERT_NE(form->pageBrowser(), nullptr);
    EXPECT_FALSE(WaitForBodyText(form->pageBrowser(), QStringLiteral("Tonight")).isEmpty());
    EXPECT_TRUE(
        PageAddress::FileFor(form->pageBrowser()->url()).endsWith(QStringLiteral("Html/forecast.html")))
        << form->pageBrowser()->url().toString().toStdString();
    // Only when the variable is set: each of the eight pages is opened, given 1500 ms to render,
    // and the window grabbed to page<tag>.png in that folder.
    const QString shots = qEnvironmentVariable("NIMBORA_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        for (int tag : {ConditionsPage, ForecastPage, HourlyPage, AreaPage, RadarPage, ImagesPage,
                        BrowserPage, AlertsPage}) {
            form->pageButton(tag)->click();
            Pump(1500);
            form->grab().save(shots + QStringLiteral("/page%1.png").arg(tag));
        }
    }
}

// Only the forecast requests for the saved city's coordinates are counted: one after start-up, a
// second after the Update click, which runs the update before click() returns; afterwards the
// button shows its idle text again and is enabled, and the page opened before the click stays
// current.
TEST_F(StartupFlowTest, UpdateButtonRunsTheUpdateAndReloadsTheActivePage)
{
    start();
    const int before =
        server.requestsStartingWith("/MapClick.php?lat=39.53&lon=-104.91&unit=0&lg=english").size();
    ASSERT_EQ(before, 1);
    form->pageButton(ForecastPage)->click();
    form->updateButton()->click();
    EXPECT_EQ(server.requestsStartingWith("/MapClick.php?lat=39.53&lon=-104.91&unit=0&lg=english").size(), 2);
    EXPECT_EQ(form->updateButton()->text(), QStringLiteral("Update Weather"));
    EXPECT_TRUE(form->updateButton()->isEnabled());
    EXPECT_EQ(form->connectionPanel()->text(), QStringLiteral("Internet: Active"));
    ASSERT_TRUE(WaitUntil([&] { return form->pageBrowser() != nullptr; }));
    EXPECT_EQ(form->pageControl()->currentIndex(), ForecastPage);
}

TEST_F(StartupFlowTest, UpdatesInTheTrayRefreshTheConditionIcon)
{
    // With the window never shown, the condition icon's hint is the only place where the update's
    // result appears.
    start(false); // as with StartHidden: no window, no web view, only the tray
    ASSERT_EQ(form->conditionsBrowser()->view(), nullptr);
    // The icons reference is kept across the update; its hint must follow
    // WeatherRecord().Conditions each time.
    const TrayIcons& icons = wiring->tray().icons();
    const QString first = WeatherRecord().Conditions;
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(icons.conditionHint(), first);

    // A timed update brings other weather.
    server.route("/MapClick.php",
                 LoopbackResponse::text(
                     ReadFixture(QStringLiteral("dwml/austin-tx-2023-02-26-night-first-areadesc.xml")),
                     "text/xml; charset=ISO-8859-1"));
    // Runs the update the refresh timer would run, synchronously; because the forecast route was
    // replaced first, the conditions must differ from the first update's.
    UpdateCycle::Instance().refreshTimerTick();
    const QString second = WeatherRecord().Conditions;
    ASSERT_NE(second, first);
    EXPECT_EQ(icons.conditionHint(), second);
}

// The Area page is opened, the window goes to the tray, which drops the page's view, and a tray
// click brings it back; the page must then be built again exactly once, not once per path that
// reopens it.
TEST_F(StartupFlowTest, OpeningFromTheTrayBuildsTheActivePageOnce)
{
    start();
    form->pageButton(AreaPage)->click();
    ASSERT_TRUE(WaitUntil([&] { return form->pageBrowser() != nullptr; }));
    QWidget* area = form->pageBrowser()->parentWidget();

    // Counts the web views put on the page (each is polished once, when it is shown).
    struct ViewCounter : QObject
    {
        int views = 0;
        // Counts ChildPolished events whose child is a QWebEngineView and returns false so that
        // every event still reaches the page.
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::ChildPolished &&
                qobject_cast<QWebEngineView*>(static_cast<QChildEvent*>(event)->child()))
                ++views;
            return false;
        }
    } counter;
    area->installEventFilter(&counter);

    // Going to the tray releases the page browser, as the assert checks, so the view the counter
    // sees after the click is a new one.
    form->MinimizeToTray();
    ASSERT_EQ(form->pageBrowser(), nullptr);
    // Maps a single click on the temperature icon to opening the main window, so that
    // TrayClick(TempSingle) below takes that path.
    Options.TTLeftSingleClick = TrayActions::OpenMainWindow;
    wiring->tray().controller().TrayClick(TrayActions::TempSingle);
    ASSERT_TRUE(WaitUntil([&] { return form->pageBrowser() != nullptr; }));
    // Gives a second, duplicate build 500 ms to show up in the count before it is checked.
    Pump(500);
    EXPECT_EQ(form->pageControl()->currentIndex(), AreaPage);
    EXPECT_EQ(counter.views, 1);
    area->removeEventFilter(&counter);
}

} // namespace
