// nimbora-cli update: one headless update for the data folder's current city.
#include "support/CliRunner.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestDataFolder.h"

#include "config/IniFile.h"
#include "support/Wait.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>

namespace {

// Writes settings.ini with Forecast, SunMoon and WeatherApi all set to one base URL, and
// weatherdata.ini with a single city (Total=1, CIdx=0). Both files use CRLF line breaks.
void writeSetup(const TestDataFolder& data, const QString& services, const QString& cityCode)
{
    // The template uses %1 three times, and arg() fills every one of them with the same services
    // URL.
    data.writeFile(
        "settings.ini",
        QStringLiteral("[Services]\r\nForecast=%1\r\nSunMoon=%1\r\nSunSource=form\r\nWeatherApi=%1\r\n")
            .arg(services)
            .toUtf8());
    // The city's CityCode is the whole forecast URL the update fetches, so a test can aim it at
    // the loopback server or at an address that refuses connections.
    data.writeFile("weatherdata.ini",
                   QStringLiteral("[Forecasts]\r\nTotal=1\r\nLastIdx=0\r\nCIdx=0\r\n[Forecast0]\r\n"
                                  "City=Denver,CO\r\nCityCode=%1\r\nSunCity=Denver, CO\r\nSite=BOU\r\n")
                       .arg(cityCode)
                       .toUtf8());
}

} // namespace

// Runs the CLI as its own process against the loopback server, then checks its printed progress,
// the pages it wrote and what a later status call reads.
TEST(CliUpdate, SuccessfulUpdatePrintsStatusAndWritesPages)
{
    TestDataFolder data;
    LoopbackHttpServer server;
    server.route("/MapClick.php",
                 LoopbackResponse::file(FixturePath("dwml/denver-co-2020-12-30.xml"), "text/xml"));
    server.route("/cgi-bin/aa_pap.pl", LoopbackResponse::text("Sunrise 7:21 a.m.\r\nSunset 4:45 p.m.\r\n"));
    // The graphical page has no graph: the meteogram fetch stops there.
    server.setFallback(LoopbackResponse::text("<html></html>", "text/html"));
    // The city code carries the coordinates in its query. MapClick.php is routed by path alone, so
    // the query does not change which document is served.
    writeSetup(data, server.baseUrl(), server.url("/MapClick.php?lat=39.53&lon=-104.91"));

    const CliRun run = RunCli({"update", "--data", data.path()});
    const QString out = QString::fromUtf8(run.out);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString() << out.toStdString();
    // These lines must appear in this order, but other output may sit between them. The expected
    // paths are built by plain concatenation with data.path().
    const QStringList expectedInOrder = {"status: Weather Downloading..",
                                         "status: Weather downloaded..",
                                         "status: Finished Download Forecast Data",
                                         "window: alert browser: " + data.path() + "Html/noalerts.html",
                                         "status: Weather update successful..",
                                         "window: main browser: " + data.path() + "Html/conditions.html",
                                         "Denver,CO: Fair 31F"};
    // from moves past each match, so the next line is only looked for after it. For example, a
    // 20-character line found at 30 makes the next search start at 50. A missing line leaves from
    // where it was, so the lines after it are still checked.
    qsizetype from = 0;
    for (const QString& line : expectedInOrder) {
        const qsizetype at = out.indexOf(line, from);
        EXPECT_GE(at, 0) << line.toStdString() << "\n" << out.toStdString();
        if (at >= 0)
            from = at + line.size();
    }
    // Start-up seeded the installed pages; the update filled them.
    EXPECT_TRUE(data.readFile("Html/conditions.html").contains("Denver,CO"));
    EXPECT_TRUE(data.readFile("Html/forecast.html").contains("Current Forecast for: Denver,CO"));
    EXPECT_TRUE(QFile::exists(data.path() + "Html/images/conditions/noaa/sct.png"));
    EXPECT_EQ(server.requestsTo("/MapClick.php").size(), 2); // the forecast, then the graphical page

    // Status bars read what the update left, without the network.
    const CliRun status = RunCli({"status", "--data", data.path()});
    EXPECT_EQ(status.exitCode, 0) << status.err.toStdString();
    // The status call works only from files the update left behind. The "31°F Fair" it prints
    // agrees with the "Fair 31F" the update printed for the city.
    EXPECT_EQ(QString::fromUtf8(status.out.trimmed()), QStringLiteral("31°F Fair"));
}

// The exit code is the update's own result, whichever source filled the record: the weather
// API's success reads "Weather update successful (weather service API)..", and that is success.
TEST(CliUpdate, EverySuccessfulSourceExitsZero)
{
    // Serves a file from the nws-api fixtures with the geo+json content type.
    const auto json = [](const char* file) {
        return LoopbackResponse::file(FixturePath(QStringLiteral("nws-api/") + QLatin1String(file)),
                                      "application/geo+json");
    };
    // Each case holds a name, an optional ForecastSource value, the answer for the forecast
    // document and the status line the update must print.
    const struct
    {
        const char* name;
        const char* forecastSource; // [Services] ForecastSource, or none
        LoopbackResponse document;
        const char* status;
    } cases[] = {
        {.name = "forecast document gone, the API fills in",
         .forecastSource = nullptr,
         .document = LoopbackResponse::error(404, "Not Found"),
         .status = "status: Weather update successful (weather service API).."},
        {.name = "the API asked first",
         .forecastSource = "api",
         .document = LoopbackResponse::error(404, "Not Found"),
         .status = "status: Weather update successful (weather service API).."},
    };
    // Every case gets its own data folder and server, so nothing is carried over from the case
    // before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDataFolder data;
        LoopbackHttpServer server;
        // Both cases answer the forecast document with 404, so a success can only come from the
        // API routes below.
        server.route("/MapClick.php", c.document);
        // These paths must match the requests the update makes for the city code's coordinates
        // 36.091,-78.902, and for the grid and station those replies lead to.
        server.route("/points/36.091,-78.902", json("durham-nc-36.091,-78.902-points-2026-09-24.json"));
        server.route("/gridpoints/RAH/63,70/stations",
                     json("columbus-oh-area-gridpoints-stations-2023.json"));
        server.route("/gridpoints/RAH/63,70/forecast",
                     json("anaheim-ca-sgx-38,66-forecast-us-2026-07-02.json"));
        server.route("/stations/KCMH/observations/latest",
                     json("roxboro-nc-ktdf-observations-latest-2026-09-24.json"));
        server.route("/alerts/active", json("phoenix-az-alerts-active-point-33.25,-112.30-2024-07-18.json"));
        server.route("/cgi-bin/aa_pap.pl",
                     LoopbackResponse::text("Sunrise 7:21 a.m.\r\nSunset 4:45 p.m.\r\n"));
        // Any path not routed above gets 404.
        server.setFallback(LoopbackResponse::error(404));
        writeSetup(data, server.baseUrl(), server.url("/MapClick.php?lat=36.091&lon=-78.902"));
        // Only a non-null source is written. A null source leaves settings.ini without a
        // ForecastSource key. The CLI reads the file from disk, so updateFile must succeed.
        if (c.forecastSource) {
            IniFile settings(data.path() + "settings.ini");
            settings.writeString("Services", "ForecastSource", c.forecastSource);
            ASSERT_TRUE(settings.updateFile());
        }

        const CliRun run = RunCli({"update", "--data", data.path()});
        EXPECT_TRUE(run.out.contains(c.status)) << run.out.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    }
}

// Points the services and the city code at an address where nothing listens. The update then fails
// on the connection itself, not on a reply.
TEST(CliUpdate, DeadServiceFailsWithExitOne)
{
    TestDataFolder data;
    const QString dead = LoopbackHttpServer::refusedBaseUrl();
    writeSetup(data, dead, dead + "/MapClick.php?lat=39.53&lon=-104.91");
    // A conditions page and a last-good weather record are set up first, so the test can check
    // that a failed update leaves both byte for byte.
    data.writeFile("Html/conditions.html", "previous page");
    const QByteArray lastGood =
        R"({"city": "Denver,CO", "updated": "2020-12-30T18:00:00Z", "temperature": "30"})";
    data.writeFile("lastweather.json", lastGood);

    const CliRun run = RunCli({"update", "--data", data.path()});
    const QString out = QString::fromUtf8(run.out);
    EXPECT_EQ(run.exitCode, 1);
    // Nothing listens at the service's address: offline, not a bad reply.
    EXPECT_TRUE(out.contains("status: Offline")) << out.toStdString();
    EXPECT_TRUE(out.contains("window: main browser: " + data.path() + "Html/offline.html"));
    EXPECT_EQ(data.readFile("Html/conditions.html"), "previous page");
    EXPECT_TRUE(data.readFile("error.log").contains("DOWNLOAD ERROR"));
    EXPECT_EQ(data.readFile("lastweather.json"), lastGood) << "the last good weather stays for status bars";
}

// A hostile forecast service: each answer tries one attack; the update must refuse it, say why
// in the error log and leave no harm behind.
TEST(CliUpdate, HostileServiceAnswersAreRefusedWithALogLine)
{
    // The assert makes sure the fixture still has the attribute. Without it, replace() would
    // change nothing and the case would not test what its name says.
    QByteArray markup = ReadFixture(QStringLiteral("dwml/denver-co-2020-12-30.xml"));
    ASSERT_TRUE(markup.contains("latitude=\"39.56\""));
    // The markup is XML-escaped, so a parser turns &lt; and &gt; back into < and >. That is why
    // the expected log line shows the raw markup.
    markup.replace("latitude=\"39.56\"",
                   "latitude=\"&lt;img src=x onerror=fetch('file:///etc/hostname')&gt;\"");
    const struct
    {
        const char* name;
        LoopbackResponse forecast;
        int exitCode;
        const char* logged;
    } cases[] = {
        {"markup as the latitude", LoopbackResponse::text(markup, "text/xml"), 1,
         "'<img src=x onerror=fetch('file:///etc/hostname')>' is not a valid latitude"},
        {"600 MB forecast", LoopbackResponse::flood(600LL * 1024 * 1024, false), 1,
         "HTTP DOWNLOAD: Reply larger than 16777216 bytes refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDataFolder data;
        LoopbackHttpServer server;
        server.route("/MapClick.php", c.forecast);
        server.route("/cgi-bin/aa_pap.pl",
                     LoopbackResponse::text("Sunrise 7:21 a.m.\r\nSunset 4:45 p.m.\r\n"));
        server.setFallback(LoopbackResponse::text("<html></html>", "text/html"));
        writeSetup(data, server.baseUrl(), server.url("/MapClick.php?lat=39.53&lon=-104.91"));
        data.writeFile("Html/conditions.html", "previous page");

        const CliRun run = RunCli({"update", "--data", data.path()});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out.toStdString() << run.err.toStdString();
        const QByteArray log = data.readFile("error.log");
        EXPECT_TRUE(log.contains(c.logged)) << log.toStdString();
        EXPECT_EQ(data.readFile("Html/conditions.html"), "previous page");
        // Nothing near the reply's size is left on the disk.
        for (QDirIterator it(data.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            it.next();
            // The limit is 17 × 1024 × 1024 = 17825792 bytes, just above the 16 MiB cap. A file
            // this large would mean the refused reply body was written to disk.
            EXPECT_LT(it.fileInfo().size(), 17 * 1024 * 1024) << it.filePath().toStdString();
        }
    }
}

// The sun reply is 600 bytes sent one byte per 1000 ms, which would take 600 s. The update must
// drop that fetch at its 15000 ms cut-off and still succeed.
TEST(CliUpdate, TricklingSunServiceIsCutAtItsDeadlineAndTheUpdateGoesOn)
{
    TestDataFolder data;
    LoopbackHttpServer server;
    server.route("/MapClick.php",
                 LoopbackResponse::file(FixturePath("dwml/denver-co-2020-12-30.xml"), "text/xml"));
    // A byte a second keeps the read time-out from ever firing; the reply would take 10 minutes.
    server.route("/cgi-bin/aa_pap.pl", LoopbackResponse::trickle(QByteArray(600, 'x'), 1, 1000));
    server.setFallback(LoopbackResponse::text("<html></html>", "text/html"));
    writeSetup(data, server.baseUrl(), server.url("/MapClick.php?lat=39.53&lon=-104.91"));

    // Passes 60000 to RunCli, well above the 15000 ms cut-off the log must show, so the update has
    // room to finish after the sun fetch is dropped.
    const CliRun run =
        RunCli({"update", "--data", data.path()}, QProcessEnvironment::systemEnvironment(), 60000);
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("status: Weather update successful..")) << run.out.toStdString();
    const QByteArray log = data.readFile("error.log");
    // The sun service is fetched by POST, as SunSource=form sets up, so the cut-off is logged
    // under HTTP POST.
    EXPECT_TRUE(log.contains("HTTP POST: Transfer cut off after 15000 ms")) << log.toStdString();
}

// Two copies updating the same data folder at once (a script beside the running program): every
// file either of them writes stays whole, whichever finishes last, and no partial file is left.
TEST(CliUpdate, TwoCopiesAtOnceLeaveEveryFileWhole)
{
    TestDataFolder data;
    LoopbackHttpServer server;
    QByteArray hazard = ReadFixture("dwml/tulsa-ok-2020-11-09-afternoon-13periods-hazard.xml");
    // Points the hazard document's links at the loopback server, where /showsigwx.php answers with
    // an advisory.
    hazard.replace("http://forecast.weather.gov", server.baseUrl().toUtf8());
    const QByteArray plain = ReadFixture("dwml/denver-co-2020-12-30.xml");
    int forecasts = 0;
    // The two copies get different documents, one with a hazard, in pieces, so their writes overlap.
    server.route("/MapClick.php", [&](const LoopbackRequest& request) {
        if (request.query.contains("FcstType=dwml"))
            return LoopbackResponse::trickle(++forecasts % 2 ? hazard : plain, 4096, 5);
        return LoopbackResponse::text("<html></html>", "text/html");
    });
    server.route("/showsigwx.php",
                 LoopbackResponse::text("<pre>...HEAT ADVISORY...\n$$\n</pre>", "text/html"));
    server.route("/cgi-bin/aa_pap.pl", LoopbackResponse::text("Sunrise 7:21 a.m.\r\nSunset 4:45 p.m.\r\n"));
    server.setFallback(LoopbackResponse::text("<html></html>", "text/html"));
    writeSetup(data, server.baseUrl(), server.url("/MapClick.php?lat=39.53&lon=-104.91"));
    // The processes are started with "update" alone, with no --data. They find the data folder
    // only through this environment, which is built from the folder's parent.
    const QProcessEnvironment env = CliEnvironment(QDir(data.path() + "..").absolutePath());

    // Each round starts both copies one right after the other, so their downloads and writes
    // overlap. Three rounds give the overlap more chances to show.
    for (int round = 0; round < 3; ++round) {
        QProcess first, second;
        for (QProcess* p : {&first, &second}) {
            p->setProcessEnvironment(env);
            p->start(CliProgramPath(), {"update"});
        }
        // The ASSERT stops the test if either copy is still running after 60000 ms, before any
        // exit code is read.
        ASSERT_TRUE(WaitUntil(
            [&] { return first.state() == QProcess::NotRunning && second.state() == QProcess::NotRunning; },
            60000));
        EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    }

    int checked = 0;
    // Hidden files are included, so hidden leftovers of a write are found too.
    for (QDirIterator it(data.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        const QString name = it.fileName();
        // A name containing ".seeding", or a last suffix of exactly six characters (as in
        // "conditions.html.Ab12Cd"), counts as a partial file left behind.
        EXPECT_FALSE(name.contains(".seeding") || QFileInfo(name).suffix().size() == 6)
            << "partial file left: " << path.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Each kind of file is checked for being whole in its own way. Files that are not INI, the
        // forecast temp file, the JSON record or HTML pages are skipped and not counted.
        if (name.endsWith(".ini")) {
            IniFile ini(path);
            EXPECT_FALSE(ini.sections().isEmpty()) << path.toStdString();
        } else if (name == "weather.xml.tmp") {
            EXPECT_TRUE(bytes.trimmed().endsWith("</dwml>")) << path.toStdString();
        } else if (name == "lastweather.json") {
            EXPECT_TRUE(QJsonDocument::fromJson(bytes).isObject()) << path.toStdString();
        } else if (name.endsWith(".html") && path.contains("/Html/")) {
            EXPECT_TRUE(bytes.trimmed().toLower().endsWith("</html>")) << path.toStdString();
        } else {
            continue;
        }
        ++checked;
    }
    // At least 8 files must pass a check, so the loop cannot pass just by finding nothing to
    // check.
    EXPECT_GE(checked, 8);
    EXPECT_TRUE(data.readFile("Html/conditions.html").contains("Current Conditions"));
}
