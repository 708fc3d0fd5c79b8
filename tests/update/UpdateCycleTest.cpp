// One weather update end to end against the loopback service double: the requests it sends,
// the status texts, the files it writes, what the main window is told, and every failure path.
#include "update/UpdateCycle.h"
#include "UpdateTestState.h"

#include "base/AppGlobals.h"
#include "base/ErrorLog.h"
#include "config/CityList.h"
#include "config/CityListModel.h"
#include "config/Options.h"
#include "support/LoopbackHttpServer.h"
#include "support/StatusLineRecorder.h"
#include "support/TestDataFolder.h"
#include "support/Wait.h"
#include "update/RefreshTriggers.h"
#include "update/UpdateWindow.h"
#include "update/WeatherSession.h"
#include "weather/Http.h"
#include "weather/NetworkState.h"
#include "weather/NOAAWeather.h"

#include <functional>
#include <gtest/gtest.h>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The sun form's reply as the POST at /cgi-bin/aa_pap.pl returns it. The update keeps only the
// Sunrise and Sunset times, with their spaces dropped, so "7:21 a.m." becomes "7:21a.m." and "4:45
// p.m." becomes "4:45p.m.". The twilight and transit lines must be passed over.
const QByteArray kSunReply = "<html><body><pre>\r\n"
                             "             SUN\r\n"
                             "Begin civil twilight      6:54 a.m.\r\n"
                             "Sunrise                   7:21 a.m.\r\n"
                             "Sun transit              12:03 p.m.\r\n"
                             "Sunset                    4:45 p.m.\r\n"
                             "</pre></body></html>\r\n";

// The main window as a list of what it was told.
class RecordingWindow : public IUpdateWindow
{
public:
    // Keeps the latest caption on its own as well as in the call list, so tests can check that
    // every update ends with "Update Weather" whatever came before.
    void setUpdateButtonCaption(const QString& caption) override
    {
        caption_ = caption;
        calls << "caption " + caption;
    }
    // The recorded state is what updateButtonEnabled returns, and manualUpdate reads it: with
    // false stored, a manual update sends no request.
    void setUpdateButtonEnabled(bool enabled) override
    {
        buttonEnabled = enabled;
        calls << QStringLiteral("button %1").arg(enabled);
    }
    bool updateButtonEnabled() const override { return buttonEnabled; }
    // Locking also disables the button here, so a lock followed by an unlock leaves buttonEnabled
    // true again. The change-city test relies on this.
    void lockUpdateControls(bool locked) override
    {
        buttonEnabled = !locked;
        calls << QStringLiteral("lock %1").arg(locked);
    }
    // A bool formats as 1 or 0, so the offline override of 0 shows up as "online 0".
    void setConnectionPanel(bool online) override { calls << QStringLiteral("online %1").arg(online); }
    void showInMainBrowser(const QString& file) override
    {
        mainPages << file;
        calls << "main " + file;
    }
    void showInAlertBrowser(const QString& file) override
    {
        alertPages << file;
        calls << "alert " + file;
    }
    void setMapCaption(const QString& caption) override { calls << "map caption " + caption; }
    void showImage(const QString& url) override { calls << "image " + url; }
    void showLoadingWindow() override { calls << "loading shown"; }
    void setLoadingProgress(int percent, const QString& label) override
    {
        calls << QStringLiteral("loading %1 ").arg(percent) + label;
    }
    void closeLoadingWindow() override { calls << "loading closed"; }
    // Sounds go only to their own list, not to calls, so the order checks on calls are not
    // affected by them.
    void playSound(const QString& file) override { sounds << file; }
    void setBusyCursor(bool busy) override { calls << QStringLiteral("busy %1").arg(busy); }
    // Returns the page the test put in activePage; clickPageButton then records the tag that the
    // cycle chose for that page.
    int activePageIndex() const override { return activePage; }
    void clickPageButton(int tag) override { clickedTags << tag; }

    // Public so that tests can read the results and set buttonEnabled or activePage directly.
    QString caption_;
    bool buttonEnabled = true;
    int activePage = 0;
    QStringList calls, mainPages, alertPages, sounds;
    QList<int> clickedTags;
};

// Builds the CityCode value the city list stores. For "lat=39.53&lon=-104.91" it gives the
// loopback base plus "/MapClick.php?lat=39.53&lon=-104.91", and the update appends
// "&unit=0&lg=english&FcstType=dwml" to it.
QString cityCode(const LoopbackHttpServer& server, const char* latLon)
{
    return server.url(QStringLiteral("/MapClick.php?") + QLatin1String(latLon));
}

class UpdateCycleTest : public ::testing::Test
{
protected:
    // Each test starts from one Denver city, with every service pointed at the loopback server and
    // the sun times taken from the POST form (SunSource=form).
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        CopyInstalledPageTemplates(data);
        data.writeFile(
            "settings.ini",
            QStringLiteral("[Services]\r\nForecast=%1\r\nSunMoon=%1\r\nSunSource=form\r\nWeatherApi=%1\r\n")
                .arg(server.baseUrl())
                .toUtf8());
        // The sun name "Denver, CO" has the "City, ST" shape, so the form is posted with
        // st=CO&place=Denver.
        writeCities({{"Denver,CO", "lat=39.53&lon=-104.91", "Denver, CO"}});
        server.route("/MapClick.php", LoopbackResponse::file(FixturePath("dwml/denver-co-2020-12-30.xml"),
                                                             "text/xml; charset=ISO-8859-1"));
        server.route("/cgi-bin/aa_pap.pl", LoopbackResponse::text(kSunReply, "text/html"));

        // The log lives in the test folder so that logLines reads only what this test wrote.
        ErrorLog::Open(data.path() + "error.log");
        // Options are reset before they are loaded so the settings.ini written above is all that
        // counts. Tests that rewrite the file must call LoadOptions again.
        ResetOptions();
        LoadOptions();
        // Forces the online state to 1 for the update. TearDown puts back -1, and one test sets 0
        // to see "online 0" reach the window.
        Http::SetOnlineOverride(1);
        cycle.setWindow(&window);
        // The cycle is a singleton, so its hooks are cleared first; otherwise another test's hooks
        // would run here. The two recorders then stand in for the meteogram fetch and the alert
        // processing.
        cycle.hooks() = UpdateHooks();
        cycle.hooks().fetchMeteogram = [this](const QString& url) { meteogramUrls << url; };
        // Records the page text and the city name. The name comes from the city list, so a Tulsa
        // document still reports "@Denver,CO".
        cycle.hooks().processAlert = [this](const QByteArray& text, TNOAAWeather&, const QString& city) {
            hazardTexts << QString::fromUtf8(text) + " @" + city;
        };
        WeatherSession& session = WeatherSession::Instance();
        // With context as the receiver, the lambda that captures this is disconnected when the
        // fixture is destroyed. Context is the last member, so it is destroyed first.
        QObject::connect(&session, &WeatherSession::hazardTextArrived, &context,
                         [this](TNOAAWeather&) { ++pluginNotices; });
        // Lets a city picked in the list start the session's update, which SelectCityByIndex
        // depends on later.
        QObject::connect(&CityListModel::Instance(), &CityListModel::currentCityChosen, &session,
                         &WeatherSession::cityChosen);
        // The session is shared between tests, so a failure left from the previous test would
        // otherwise change what lastUpdateFailed reports here.
        WeatherSession::Instance().setLastUpdateFailed(false);
    }

    // Undoes every global the tests touch. The refresh timer is stopped so that it cannot fire
    // during a later test, and the record, LastCityName and options go back to empty.
    void TearDown() override
    {
        cycle.setWindow(nullptr);
        cycle.hooks() = UpdateHooks();
        CityList::ResetHooks();
        WeatherSession::Instance().stopRefreshTimer();
        Http::SetOnlineOverride(-1);
        ErrorLog::Close();
        WeatherRecord() = TNOAAWeather();
        LastCityName.clear();
        ResetOptions();
    }

    struct City
    {
        // Written as City=. latLon is the query of the forecast address, and sunCity is written as
        // SunCity=, where an empty value means no sun request.
        const char* name;
        const char* latLon;
        const char* sunCity;
    };

    // LastIdx and CIdx both take the current index, so {Denver, Austin} with current 0 gives
    // "Total=2", "LastIdx=0" and "CIdx=0". Every city gets Site=BOU.
    void writeCities(const QList<City>& cities, int current = 0)
    {
        QString ini = QStringLiteral("[Forecasts]\r\nTotal=%1\r\nLastIdx=%2\r\nCIdx=%2\r\n")
                          .arg(cities.size())
                          .arg(current);
        for (int i = 0; i < cities.size(); ++i) {
            ini += QStringLiteral("[Forecast%1]\r\nCity=%2\r\nCityCode=%3\r\nSite=BOU\r\nSunCity=%4\r\n")
                       .arg(i)
                       .arg(QLatin1String(cities[i].name), cityCode(server, cities[i].latLon),
                            QLatin1String(cities[i].sunCity));
        }
        data.writeFile("weatherdata.ini", ini.toUtf8());
    }

    // One update as the refresh timer and the city change run it: city list, then the update.
    void update()
    {
        // The city list is loaded first so that the weatherdata.ini a test has just written takes
        // effect in this update.
        CityList::LoadCityList();
        cycle.runWeatherUpdate();
    }

    // Splits the log on CR LF and drops everything up to and including the first "] " of each
    // line, leaving only the message for comparison.
    QStringList logLines() const
    {
        QStringList lines;
        for (const QString& line :
             QString::fromUtf8(data.readFile("error.log")).split("\r\n", Qt::SkipEmptyParts))
            lines << line.mid(line.indexOf("] ") + 2);
        return lines;
    }

    // The five lines a failed download logs, in order. The status line is the last status text,
    // and the URL is the forecast address that the update stored in ForecastUrl.
    QStringList failureLines(const QString& statusText) const
    {
        return {"DOWNLOAD ERROR", "Client Build: " + VersionText(), statusText, "Current City: Denver,CO",
                "Weather Url: " + ForecastUrl};
    }

    TestDataFolder data;
    LoopbackHttpServer server;
    StatusLineRecorder status;
    RecordingWindow window;
    // A reference to the shared singleton, so state left on it must be reset in TearDown.
    UpdateCycle& cycle = UpdateCycle::Instance();
    QStringList meteogramUrls, hazardTexts;
    int pluginNotices = 0;
    QObject context; // the test's connections end with it
};

} // namespace

TEST_F(UpdateCycleTest, SuccessfulUpdateWritesPagesAndShowsConditions)
{
    update();

    // Requests: the sun form by POST, then the forecast document.
    ASSERT_EQ(server.requests().size(), 2);
    // With SunSource=form, the sun form is posted before the forecast document is fetched.
    const LoopbackRequest sun = server.requests().at(0);
    EXPECT_EQ(sun.method, "POST");
    EXPECT_EQ(sun.path, "/cgi-bin/aa_pap.pl");
    // Month and day are not zero-padded, so March 7 gives xxm=3&xxd=7.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(sun.body, QStringLiteral("FFX=1&ID=AA&xxy=%1&xxm=%2&xxd=%3&st=CO&place=Denver")
                            .arg(today.year())
                            .arg(today.month())
                            .arg(today.day())
                            .toUtf8());
    const LoopbackRequest dwml = server.requests().at(1);
    EXPECT_EQ(dwml.method, "GET");
    EXPECT_EQ(dwml.target, "/MapClick.php?lat=39.53&lon=-104.91&unit=0&lg=english&FcstType=dwml");
    // ForecastUrl holds the full address that was requested, and the failure log lines repeat it.
    EXPECT_EQ(ForecastUrl, cityCode(server, "lat=39.53&lon=-104.91") + "&unit=0&lg=english&FcstType=dwml");

    // These are exactly the four status texts of a clean update, in this order; any extra or
    // missing step fails here.
    EXPECT_EQ(status.texts(),
              QStringList({"Weather Downloading..", "Weather downloaded..", "Finished Download Forecast Data",
                           "Weather update successful.."}));
    EXPECT_FALSE(WeatherSession::Instance().lastUpdateFailed());
    EXPECT_EQ(LastCityName, "Denver,CO");

    // The record carries the sun times from the form and the temperature and unit from the
    // document.
    const TNOAAWeather& w = WeatherRecord();
    EXPECT_EQ(w.CityName, "Denver,CO");
    EXPECT_EQ(w.Temperature, "31");
    EXPECT_EQ(w.Sunrise, "7:21a.m.");
    EXPECT_EQ(w.Sunset, "4:45p.m.");
    EXPECT_EQ(w.TempUnit, "F");
    EXPECT_FALSE(w.DownloadedAt.isEmpty());

    // The saved document: the fixture's lines with CR LF ends.
    const QByteArray saved = data.readFile("Html/weather.xml.tmp");
    // The fixture is brought to LF line ends first so that the comparison does not depend on how
    // it is stored in the tree.
    QByteArray fixture = ReadFixture("dwml/denver-co-2020-12-30.xml");
    fixture.replace("\r\n", "\n");
    EXPECT_FALSE(saved.contains("\n\n"));
    // Equal counts mean every LF in the saved document has a CR before it.
    EXPECT_EQ(saved.count("\r\n"), saved.count('\n'));
    QByteArray savedLf = saved;
    savedLf.replace("\r\n", "\n");
    // After converting the saved document back to LF, only the trimmed ends may differ from the
    // fixture.
    EXPECT_EQ(savedLf.trimmed(), fixture.trimmed());

    const QByteArray forecast = data.readFile("Html/forecast.html");
    EXPECT_TRUE(forecast.contains("Current Forecast for: Denver,CO</span>"));
    // The Denver fixture has 13 forecast periods, and each one becomes a table row.
    EXPECT_EQ(forecast.count("<tr class=\"row-"), 13);
    EXPECT_TRUE(forecast.contains("View this forecast at 127.0.0.1</a>"));
    const QByteArray conditions = data.readFile("Html/conditions.html");
    EXPECT_TRUE(conditions.contains("<div class=\"bigtemp\">31<sup>&deg;F</sup></div>"));
    EXPECT_TRUE(conditions.contains("7:21a.m."));
    // The condition image comes either from the service path or from the 404 fallback image, so
    // both are accepted.
    EXPECT_TRUE(conditions.contains("/Html/images/404.gif") || conditions.contains("/conditions/noaa/"));
    // No "{[" text may be left over from the page template.
    EXPECT_FALSE(conditions.contains("{["));
    EXPECT_TRUE(data.readFile("Html/noalerts.html").contains("Denver,CO"));

    EXPECT_EQ(window.mainPages, QStringList({data.path() + "Html/conditions.html"}));
    EXPECT_EQ(window.alertPages, QStringList({data.path() + "Html/noalerts.html"}));
    EXPECT_EQ(window.caption_, "Update Weather");
    EXPECT_TRUE(window.calls.contains("loading 100 Finished Forecast Data"));
    // The meteogram address uses the point given in the document (39.56, -104.85) rather than the
    // city code's, with lg=en instead of lg=english.
    EXPECT_EQ(meteogramUrls,
              QStringList({server.baseUrl() +
                           "/MapClick.php?lat=39.56&lon=-104.85&smap=1&unit=0&lg=en&FcstType=graphical"}));
    // No hazard in this document: no alert check and no plug-in notice.
    EXPECT_TRUE(hazardTexts.isEmpty());
    EXPECT_EQ(pluginNotices, 0);
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(UpdateCycleTest, MetricModeAsksForMetricUnits)
{
    // The settings are rewritten with UseMetric=1 and reloaded, because SetUp has already loaded
    // the non-metric ones.
    data.writeFile("settings.ini", QStringLiteral("[Services]\r\nForecast=%1\r\nSunMoon=%1\r\nSunSource="
                                                  "form\r\nWeatherApi=%1\r\n[General]\r\nUseMetric=1\r\n")
                                       .arg(server.baseUrl())
                                       .toUtf8());
    LoadOptions();
    update();
    EXPECT_EQ(server.requests().at(1).target,
              "/MapClick.php?lat=39.53&lon=-104.91&unit=1&lg=english&FcstType=dwml");
    EXPECT_EQ(WeatherRecord().TempUnit, "C");
    // The download time has the form "YYYY-MM-DD  HH:MM", with two spaces between date and time.
    EXPECT_TRUE(
        WeatherRecord().DownloadedAt.contains(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d  \\d\\d:\\d\\d$")));
    ASSERT_EQ(meteogramUrls.size(), 1);
    EXPECT_TRUE(meteogramUrls.first().contains("&unit=1&lg=en&FcstType=graphical"));
}

TEST_F(UpdateCycleTest, HazardTextGoesToAlertCheckAndPlugins)
{
    QByteArray doc = ReadFixture("dwml/tulsa-ok-2020-11-09-afternoon-13periods-hazard.xml");
    // The fixture's links point at the public service, and both schemes are rewritten so that the
    // hazard page request reaches the loopback server.
    doc.replace("https://forecast.weather.gov", server.baseUrl().toUtf8());
    doc.replace("http://forecast.weather.gov", server.baseUrl().toUtf8());
    server.route("/MapClick.php", LoopbackResponse::text(doc, "text/xml"));
    server.route("/showsigwx.php",
                 LoopbackResponse::text("<pre>HAZARDOUS WEATHER OUTLOOK</pre>", "text/html"));
    update();
    ASSERT_EQ(server.requestsTo("/showsigwx.php").size(), 1);
    EXPECT_EQ(hazardTexts, QStringList({"<pre>HAZARDOUS WEATHER OUTLOOK</pre> @Denver,CO"}));
    EXPECT_EQ(pluginNotices, 1);
    EXPECT_EQ(status.last(), "Weather update successful..");

    // An empty hazard text: neither the alert check nor the plug-ins hear of it.
    hazardTexts.clear();
    // An empty reply on the same route; pluginNotices staying at 1 shows that no second notice was
    // sent.
    server.route("/showsigwx.php", LoopbackResponse::text(""));
    update();
    EXPECT_TRUE(hazardTexts.isEmpty());
    EXPECT_EQ(pluginNotices, 1);
}

TEST_F(UpdateCycleTest, HazardPageReachesTheAlertCheckAsDownloaded)
{
    QByteArray doc = ReadFixture("dwml/tulsa-ok-2020-11-09-afternoon-13periods-hazard.xml");
    doc.replace("https://forecast.weather.gov", server.baseUrl().toUtf8());
    doc.replace("http://forecast.weather.gov", server.baseUrl().toUtf8());
    server.route("/MapClick.php", LoopbackResponse::text(doc, "text/xml"));
    // A Latin-1 page with a degree sign and CR LF line ends: text decoding would change both.
    const QByteArray page = "<pre>\r\nWIND CHILL 10 \xb0"
                            "F\r\n</pre>\r\n";
    server.route("/showsigwx.php", LoopbackResponse::text(page, "text/html; charset=ISO-8859-1"));
    QByteArray received;
    // Replaces the recorder so that the exact bytes passed to the alert check can be compared.
    cycle.hooks().processAlert = [&](const QByteArray& text, TNOAAWeather&, const QString&) {
        received = text;
    };
    update();
    EXPECT_EQ(received, page);
}

TEST_F(UpdateCycleTest, UpdateRequestedWhileOneRunsIsDropped)
{
    // Downloads keep events running: a timer, a click or a city change can ask for an update
    // in the middle of one.
    int nestedCalls = 0;
    // A zero-delay timer fires only while update() runs the event loop during its downloads.
    // nestedCalls being 1 proves that the nested request came in the middle of the update.
    QTimer::singleShot(0, [&] {
        ++nestedCalls;
        cycle.runWeatherUpdate();
    });
    update();
    ASSERT_EQ(nestedCalls, 1);
    // A single forecast request shows that the nested call was dropped and not run after the first
    // one.
    EXPECT_EQ(server.requestsTo("/MapClick.php").size(), 1);
    EXPECT_FALSE(WeatherSession::Instance().lastUpdateFailed());
    EXPECT_EQ(status.last(), "Weather update successful..");
    EXPECT_TRUE(logLines().isEmpty()) << logLines().join(u'|').toStdString();
}

TEST_F(UpdateCycleTest, DeadServerIsOfflineAndKeepsPreviousPages)
{
    // A successful first update provides the pages that the failed one must leave untouched.
    update();
    const QByteArray goodConditions = data.readFile("Html/conditions.html");
    const QByteArray goodForecast = data.readFile("Html/forecast.html");
    ASSERT_FALSE(goodConditions.isEmpty());
    status.clear();
    window.mainPages.clear();
    window.alertPages.clear();
    meteogramUrls.clear();

    // From here every connection is refused, so both the forecast document and the API fallback
    // fail.
    server.refuseConnections();
    update();

    EXPECT_TRUE(WeatherSession::Instance().lastUpdateFailed());
    // The forecast document failed, so the weather service's API was tried (it is down too).
    EXPECT_EQ(status.texts(),
              QStringList({"Server did not respond withing 15 seconds", "Weather Downloading..",
                           "Error: downloading!", "Weather downloaded..",
                           "Weather Downloading (weather service API)..", "Error: downloading!", "Offline"}));
    EXPECT_EQ(window.mainPages, QStringList({data.path() + "Html/offline.html"}));
    EXPECT_EQ(window.alertPages, QStringList({data.path() + "Html/noalerts.html"}));
    EXPECT_EQ(window.caption_, "Update Weather");
    EXPECT_EQ(data.readFile("Html/conditions.html"), goodConditions);
    EXPECT_EQ(data.readFile("Html/forecast.html"), goodForecast);
    EXPECT_TRUE(meteogramUrls.isEmpty()); // the reset record has no position
    // The GET's own two lines, then the failure lines.
    const QStringList lines = logLines();
    // The GET's own log lines come before the five failure lines, so only the last five are
    // compared exactly.
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines.mid(lines.size() - 5), failureLines("Offline"));
    EXPECT_TRUE(lines.first().startsWith("HTTP DOWNLOAD: "));
}

// A machine with a network interface but no name resolution, or a service that refuses every
// connection, is offline: not a data error. Timed updates then wait (no request at a tick) until
// a probe finds the host again, and the next success ends the spell.
TEST_F(UpdateCycleTest, UnreachableServiceIsOfflineAndTimedUpdatesWait)
{
    struct Row
    {
        const char* name;
        // Both values lead to a failed connection rather than an HTTP status, which is what starts
        // the offline state.
        QString forecastBase; // where the city's forecast address points
    };
    const Row rows[] = {
        {.name = "refused connection", .forecastBase = LoopbackHttpServer::refusedBaseUrl()},
        {.name = "unresolvable host", .forecastBase = QStringLiteral("http://nonexistent.invalid")},
    };
    // The triggers are shared by the cycle, and their state carries over from one row to the next.
    RefreshTriggers& triggers = cycle.watchFreshness();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts online again, since the previous row ended with a successful update.
        Http::SetOnlineOverride(1);
        // This city has no SunCity, so the only request goes to the unreachable forecast address.
        data.writeFile("weatherdata.ini",
                       QStringLiteral("[Forecasts]\r\nTotal=1\r\nLastIdx=0\r\nCIdx=0\r\n[Forecast0]\r\n"
                                      "City=Denver,CO\r\nCityCode=%1/MapClick.php?lat=39.53&lon=-104.91\r\n")
                           .arg(row.forecastBase)
                           .toUtf8());
        status.clear();
        // A fresh recorder, so mainPages holds only this row's pages.
        window = RecordingWindow();
        update();

        EXPECT_TRUE(WeatherSession::Instance().lastUpdateFailed());
        EXPECT_EQ(status.last(), "Offline");
        EXPECT_EQ(window.mainPages, QStringList({data.path() + "Html/offline.html"}));
        EXPECT_FALSE(IsOnline()) << "the tray and the status bar read the same state";
        EXPECT_TRUE(NetworkState::Instance().unreachableNoted());

        // A timed tick now waits: no request, "Offline" stays.
        server.clearRequests();
        cycle.refreshTimerTick();
        EXPECT_TRUE(server.requests().isEmpty());
        EXPECT_EQ(status.last(), "Offline");

        // The forecast service answers again: the update button's next success ends the spell.
        writeCities({{"Denver,CO", "lat=39.53&lon=-104.91", "Denver, CO"}});
        update();
        EXPECT_FALSE(WeatherSession::Instance().lastUpdateFailed());
        EXPECT_TRUE(IsOnline());
        EXPECT_TRUE(triggers.mayRefresh());
        // Success must both clear the offline state and leave no reconnect update waiting.
        EXPECT_FALSE(triggers.updateScheduled()) << "the success needs no second update";
    }
}

// Statuses a service sends back are answers: they never start an offline spell.
TEST_F(UpdateCycleTest, ServiceErrorsAreNoOfflineSpell)
{
    // An HTTP 503 is an answer from the service, so the update fails without going offline and
    // shows the error page.
    server.route("/MapClick.php", LoopbackResponse::error(503));
    update();
    EXPECT_TRUE(WeatherSession::Instance().lastUpdateFailed());
    EXPECT_NE(status.last(), "Offline");
    EXPECT_TRUE(IsOnline());
    EXPECT_EQ(window.mainPages, QStringList({data.path() + "Html/error.html"}));
}

// While a failed request keeps the machine offline, each timed tick asks whether the forecast
// host listens again; once it does, the reconnect update runs by itself.
TEST_F(UpdateCycleTest, ProbeFindsTheServiceBackAndUpdates)
{
    RefreshTriggers& triggers = cycle.watchFreshness();
    // Short delays let the probe and the reconnect update run within the wait below. The last line
    // restores the defaults for later tests that share these triggers.
    triggers.setDelays(50, 50);
    writeCities({{"Denver,CO", "lat=39.53&lon=-104.91", "Denver, CO"}});
    server.refuseConnections();
    update();
    ASSERT_FALSE(IsOnline());
    // The listener comes back only after the failed update, so any success must come from the
    // probe.
    ASSERT_TRUE(server.acceptConnections());
    server.clearRequests();
    EXPECT_FALSE(triggers.mayRefresh()); // the tick itself waits, its probe looks
    // Polls for up to 5000 ms until the session reports a successful update that no test call
    // started.
    EXPECT_TRUE(WaitUntil([&] { return !WeatherSession::Instance().lastUpdateFailed(); }, 5000));
    EXPECT_TRUE(IsOnline());
    EXPECT_FALSE(server.requests().isEmpty());
    triggers.setDelays(RefreshTriggers::kResumeDelayMs, RefreshTriggers::kReconnectDelayMs);
}

TEST_F(UpdateCycleTest, FailureTable)
{
    struct Row
    {
        // The fields after the reply are the expected results: the last status texts, the failure
        // flag, whether the error page shows, whether failure lines are logged, and whether the
        // no-alerts page shows.
        const char* name;
        QByteArray reply;
        QStringList statusTail;
        bool failed;
        bool errorPage;     // main browser shows the error page
        bool logged;        // failure lines written
        bool alertNoAlerts; // alert browser shows the no-alerts page
    };
    // A reply that is not a forecast document sends the update to the API first. The empty dwml
    // document opens but cannot be read, so it fails without the error page.
    const Row rows[] = {
        {"not xml",
         "<html>Service unavailable</html>",
         {"Error: downloading!", "Error: Not Weather XML data!"}, // after the API was tried
         true,
         true,
         true,
         true},
        {"cannot be opened",
         "this is no xml <<<",
         {"Finished Download Forecast Data"},
         true,
         true,
         true,
         true},
        {"reading error",
         "<?xml version=\"1.0\"?><dwml><data/></dwml>",
         {"Finished Download Forecast Data", "Error: Exception reading weather XML file!"},
         true,
         false,
         true,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The log is deleted and reopened for each row so that the index search below finds only
        // this row's lines.
        QFile::remove(data.path() + "error.log");
        ErrorLog::Open(data.path() + "error.log");
        status.clear();
        window = RecordingWindow();
        server.route("/MapClick.php", LoopbackResponse::text(row.reply, "text/xml"));
        update();
        EXPECT_EQ(WeatherSession::Instance().lastUpdateFailed(), row.failed);
        // Only the last statusTail.size() texts are compared, because the earlier ones are the
        // same in every row.
        EXPECT_EQ(status.texts().mid(status.texts().size() - row.statusTail.size()), row.statusTail);
        EXPECT_EQ(window.mainPages.contains(data.path() + "Html/error.html"), row.errorPage);
        EXPECT_FALSE(window.mainPages.contains(data.path() + "Html/conditions.html"));
        EXPECT_EQ(window.alertPages, QStringList({data.path() + "Html/noalerts.html"}));
        EXPECT_EQ(window.caption_, "Update Weather");
        const QStringList lines = logLines();
        // A download that is no forecast document makes the update try the API first; then come
        // exactly the failure lines, nothing after them.
        const qsizetype failure = lines.indexOf("DOWNLOAD ERROR");
        ASSERT_GE(failure, 0) << lines.join(u'|').toStdString();
        EXPECT_EQ(lines.mid(failure), failureLines(status.last()));
        // A reply containing "<dwml" counts as a forecast document, so nothing is logged before
        // the failure lines. The others log exactly one API failure line first.
        if (row.reply.contains("<dwml")) {
            EXPECT_TRUE(lines.mid(0, failure).isEmpty()) << lines.join(u'|').toStdString();
        } else {
            EXPECT_EQ(lines.mid(0, failure).filter("FORECAST SOURCE: weather service API failed").size(), 1);
        }
        // No row may leave a conditions page with a temperature in it.
        EXPECT_FALSE(data.readFile("Html/conditions.html").contains("bigtemp"));
    }
}

TEST_F(UpdateCycleTest, SavingFailureEndsTheUpdate)
{
    // A folder at the document's path makes writing the document fail.
    QDir().mkpath(data.path() + "Html/weather.xml.tmp"); // a folder in the file's place
    update();
    EXPECT_EQ(status.last(), "Error saving weather data file.");
    // A saving error stops the update without counting as a failed download, and no page is shown.
    EXPECT_FALSE(WeatherSession::Instance().lastUpdateFailed());
    EXPECT_TRUE(window.mainPages.isEmpty());
    EXPECT_TRUE(window.alertPages.isEmpty());
    EXPECT_EQ(window.caption_, "Update Weather");
    EXPECT_TRUE(logLines().isEmpty());
    EXPECT_FALSE(QFile::exists(data.path() + "Html/conditions.html"));
}

TEST_F(UpdateCycleTest, SunLookupWithoutPlaceMakesNoRequest)
{
    // Neither "Home" nor the empty sun name has a comma, so no form is posted and only the
    // forecast GET is sent.
    writeCities({{"Home", "lat=39.53&lon=-104.91", ""}});
    update();
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().method, "GET");
    EXPECT_TRUE(WeatherRecord().Sunrise.isEmpty());
    EXPECT_EQ(status.last(), "Weather update successful..");
}

TEST_F(UpdateCycleTest, NewWeatherSoundOnlyAfterSuccess)
{
    // Sounds are switched on, so the first successful update plays the new-weather sound exactly
    // once.
    PlaySounds = true;
    NewWeatherSound = data.path() + "Sounds/Dzing.wav";
    update();
    EXPECT_EQ(window.sounds, QStringList({NewWeatherSound}));
    // The second update gets a reply that is not a forecast document, so the sound count must stay
    // at 1.
    server.route("/MapClick.php", LoopbackResponse::text("nothing"));
    update();
    EXPECT_EQ(window.sounds.size(), 1);
}

TEST_F(UpdateCycleTest, ManualUpdateLocksControlsAndShowsLinkedImage)
{
    // With the override at 0, the first thing the window hears is the connection panel, shown as
    // offline.
    Http::SetOnlineOverride(0);
    // Radar and ImageName give this city a linked image, which the manual update captions and
    // shows.
    data.writeFile(
        "weatherdata.ini",
        QStringLiteral("[Forecasts]\r\nTotal=1\r\nLastIdx=0\r\nCIdx=0\r\n[Forecast0]\r\nCity=Denver,CO\r\n"
                       "CityCode=%1\r\nSunCity=Denver, CO\r\nRadar=%2\r\nImageName=Front Range\r\n")
            .arg(cityCode(server, "lat=39.53&lon=-104.91"), server.url("/radar.gif"))
            .toUtf8());
    cycle.manualUpdate();
    EXPECT_EQ(window.calls.first(), "online 0");
    EXPECT_EQ(status.last(), "Weather update successful..");
    const int lock = window.calls.indexOf("lock 1");
    const int unlock = window.calls.lastIndexOf("lock 0");
    ASSERT_GE(lock, 0);
    ASSERT_GT(unlock, lock);
    // The caption changes right after the controls are locked, before anything else reaches the
    // window.
    EXPECT_EQ(window.calls.at(lock + 1), "caption Weather Downloading..");
    EXPECT_TRUE(window.calls.contains("map caption Front Range"));
    EXPECT_TRUE(window.calls.contains("image " + server.url("/radar.gif")));
    EXPECT_EQ(CurrentImageUrl, server.url("/radar.gif"));
    // The manual update leaves the refresh timer running.
    EXPECT_TRUE(WeatherSession::Instance().refreshTimer()->isActive());
    EXPECT_EQ(window.caption_, "Update Weather");

    // While the button is disabled (an update runs) a manual update does nothing.
    server.clearRequests();
    // Set directly, as if an update were running; manualUpdate must then send nothing.
    window.buttonEnabled = false;
    cycle.manualUpdate();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(UpdateCycleTest, UpdateButtonReloadsActivePage)
{
    // The loading window opens and closes around the reload, and then the button for page 3 is
    // clicked.
    window.activePage = 3;
    cycle.updateButtonClick();
    EXPECT_TRUE(window.calls.contains("loading shown"));
    EXPECT_TRUE(window.calls.contains("loading closed"));
    EXPECT_EQ(window.clickedTags, QList<int>({3}));
    EXPECT_EQ(window.caption_, "Update Weather");
}

TEST_F(UpdateCycleTest, ChangeCityStoresChoiceAndUpdatesNewCity)
{
    writeCities({{"Denver,CO", "lat=39.53&lon=-104.91", "Denver, CO"},
                 {"Austin,TX", "lat=30.27&lon=-97.66", "Austin, TX"}});
    int cleared = 0;
    cycle.hooks().clearAlertForCityChange = [&](TNOAAWeather&) { ++cleared; };
    // Only the Austin forecast and sun requests are sent, with no Denver update before them.
    cycle.changeCity("Austin,TX", 0);
    EXPECT_EQ(CurrentCity.City, "Austin,TX");
    ASSERT_EQ(server.requestsTo("/MapClick.php").size(), 1);
    EXPECT_EQ(server.requestsTo("/MapClick.php").first().query,
              "lat=30.27&lon=-97.66&unit=0&lg=english&FcstType=dwml");
    // The last 19 bytes of the body are "&st=TX&place=Austin": 6 for "&st=TX" and 13 for
    // "&place=Austin".
    EXPECT_EQ(server.requestsTo("/cgi-bin/aa_pap.pl").first().body.right(19),
              QByteArray("&st=TX&place=Austin"));
    // The alert browser is blanked first, before anything else is shown in it.
    EXPECT_EQ(window.alertPages.first(), "about:blank");
    // The city box is locked with the button and the timer: no second change inside this one.
    EXPECT_EQ(window.calls.mid(0, 2), QStringList({"busy 1", "lock 1"}));
    EXPECT_TRUE(window.buttonEnabled);
    EXPECT_TRUE(WeatherSession::Instance().refreshTimer()->isActive());
    EXPECT_EQ(window.calls.last(), "busy 0");
    // The active page is 0, and the button for that page is clicked after the change.
    EXPECT_EQ(window.clickedTags, QList<int>({0}));
    EXPECT_EQ(cleared, 0); // no alert in force
    // The chosen index is saved, so the next city list load starts at Austin.
    EXPECT_TRUE(data.readFile("weatherdata.ini").contains("LastIdx=1"));
}

TEST_F(UpdateCycleTest, RefreshTimerTick)
{
    int images = 0, wallpapers = 0;
    QObject::connect(&WeatherSession::Instance(), &WeatherSession::imageRefreshDue, &context,
                     [&] { ++images; });
    QObject::connect(&WeatherSession::Instance(), &WeatherSession::wallpaperRefreshDue, &context,
                     [&] { ++wallpapers; });
    // With AutoWeather off, a tick sends no request but still asks for one image refresh and one
    // wallpaper refresh.
    Options.AutoWeather = false;
    cycle.refreshTimerTick();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(images, 1);
    EXPECT_EQ(wallpapers, 1);
    // With AutoWeather on and AutoImages off, a tick updates the weather and refreshes the
    // wallpaper only, so images stays at 1.
    Options.AutoWeather = true;
    Options.AutoImages = false;
    cycle.refreshTimerTick();
    EXPECT_EQ(server.requestsTo("/MapClick.php").size(), 1);
    EXPECT_EQ(images, 1);
    EXPECT_EQ(wallpapers, 2);
    // The first tick told the window nothing, so the update's lock is its first call.
    EXPECT_EQ(window.calls.first(), "lock 1");
    EXPECT_TRUE(WeatherSession::Instance().refreshTimer()->isActive());
    EXPECT_TRUE(window.buttonEnabled);
}

TEST(UpdateCycleRules, RefreshInterval)
{
    // Frequencies 0 to 11 each map to a number of minutes; 12 and -1 are out of range and get 5
    // minutes. For example, 11 gives 120 minutes, which is 7,200,000 ms.
    const std::pair<int, int> cases[] = {{0, 5}, {1, 10}, {5, 30}, {10, 60}, {11, 120}, {12, 5}, {-1, 5}};
    for (const auto& [frequency, minutes] : cases)
        EXPECT_EQ(UpdateCycle::RefreshIntervalMs(frequency), minutes * 60000) << frequency;
}

TEST(UpdateCycleRules, ActivePageButton)
{
    RecordingWindow window;
    // No fixture here, so the window is attached and detached by hand.
    UpdateCycle::Instance().setWindow(&window);
    for (int page = 0; page < 8; ++page) {
        window.activePage = page;
        ClickActivePageButton();
    }
    UpdateCycle::Instance().setWindow(nullptr);
    // Pages 0 to 5 click their own tag, while pages 6 and 7 click tag 0.
    EXPECT_EQ(window.clickedTags, QList<int>({0, 1, 2, 3, 4, 5, 0, 0}));
}

// What follows the weather (tray, condition icon, idle trim) hears of every update from the
// session: its start, then either new weather or a failure, never both and never neither.
TEST_F(UpdateCycleTest, SessionSignalsEachUpdateOnce)
{
    struct Row
    {
        const char* name;
        // Sets up the server before each row's update; the first row keeps the Denver fixture from
        // SetUp.
        std::function<void()> serve;
        QStringList signalsSeen;
        bool lastUpdateFailed;
    };
    const Row rows[] = {
        {.name = "weather",
         .serve = [] {},
         .signalsSeen = {"started updating", "updated Denver,CO"},
         .lastUpdateFailed = false},
        {.name = "not weather",
         .serve =
             [this] {
                 server.route("/MapClick.php", LoopbackResponse::text("<html>gone</html>", "text/html"));
             },
         .signalsSeen = {"started updating", "failed"},
         .lastUpdateFailed = true},
        // The document cannot be kept: no new weather, though the pages keep what they showed.
        {.name = "document not saved",
         .serve =
             [this] {
                 server.route("/MapClick.php",
                              LoopbackResponse::file(FixturePath("dwml/denver-co-2020-12-30.xml"),
                                                     "text/xml; charset=ISO-8859-1"));
                 // The first row saved a real file at this path, and it must be removed before a
                 // folder can be made in its place.
                 QFile::remove(data.path() + "Html/weather.xml.tmp"); // the first row's document
                 QDir().mkpath(data.path() + "Html/weather.xml.tmp");
             },
         .signalsSeen = {"started updating", "failed"},
         .lastUpdateFailed = false},
    };
    WeatherSession& session = WeatherSession::Instance();
    QStringList seen;
    // Reading updating() inside the handler shows that the session is already marked busy when
    // updateStarted is sent.
    QObject::connect(&session, &WeatherSession::updateStarted, &context,
                     [&] { seen << (session.updating() ? "started updating" : "started idle"); });
    // The city is read from the session's record when the signal arrives, so it must already hold
    // the new weather.
    QObject::connect(&session, &WeatherSession::weatherUpdated, &context,
                     [&] { seen << "updated " + session.record().CityName; });
    QObject::connect(&session, &WeatherSession::updateFailed, &context, [&] { seen << "failed"; });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        seen.clear();
        row.serve();
        update();
        EXPECT_EQ(seen, row.signalsSeen);
        EXPECT_EQ(session.lastUpdateFailed(), row.lastUpdateFailed);
        // Every row, whether it succeeds or fails, must end with the session no longer updating.
        EXPECT_FALSE(session.updating());
    }
}

// The session's refresh timer drives the cycle's refresh tick once the program's parts are in,
// and runs again afterwards; a city chosen in the list is answered with its update, with no hook
// of the city list in between.
TEST_F(UpdateCycleTest, SessionRunsTheRefreshTickAndAnswersAChosenCity)
{
    // The city list hooks are cleared so that the only route from a chosen city to an update is
    // the program's own connections.
    CityList::ResetHooks(); // only the program's own connections below
    // installDefaults runs first, so clearing the alert and meteogram hooks afterwards keeps them
    // empty for this test.
    cycle.installDefaults();
    cycle.hooks().processAlert = nullptr;
    cycle.hooks().fetchMeteogram = nullptr;
    WeatherSession& session = WeatherSession::Instance();
    Options.AutoWeather = true;
    // One refresh sends one forecast request and leaves the timer running.
    session.refreshNow();
    EXPECT_EQ(server.requestsTo("/MapClick.php").size(), 1);
    EXPECT_TRUE(session.refreshTimer()->isActive());

    writeCities({{"Denver,CO", "lat=39.53&lon=-104.91", "Denver, CO"},
                 {"Austin,TX", "lat=30.27&lon=-97.66", "Austin, TX"}});
    server.clearRequests();
    // Choosing index 1 must lead to exactly one update, and that update must be for Austin.
    CityList::SelectCityByIndex(1);
    ASSERT_EQ(server.requestsTo("/MapClick.php").size(), 1);
    EXPECT_EQ(server.requestsTo("/MapClick.php").first().query,
              "lat=30.27&lon=-97.66&unit=0&lg=english&FcstType=dwml");
    EXPECT_EQ(session.record().CityName, "Austin,TX");
}
