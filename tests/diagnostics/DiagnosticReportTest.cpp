/*
 * Tests the folder writability check and the diagnostic report that a DiagnosticSession writes to
 * a view. RecordingView logs each call the session makes on it, so a test can check the order of
 * progress lines and report updates. FixedFacts returns the same three facts on every Collect and
 * leaves the other fields at their defaults. The fixture fills the global weather record, current
 * city and search result, points the city at a loopback server, and resets these globals in
 * TearDown because other tests share them. labels() cuts each report line down to its label, so
 * the 34-line layout in kLabels can be compared whatever the values are.
 */
#include "base/AppGlobals.h"
#include "config/CityList.h"
#include "diagnostics/DiagnosticSession.h"
#include "diagnostics/IDiagnosticView.h"
#include "platform/SystemChecks.h"
#include "platform/SystemFacts.h"
#include "update/UpdateCycle.h"
#include "weather/Http.h"
#include "weather/NOAAWeather.h"

#include "support/CliRunner.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestDataFolder.h"
#include "UnprivilegedUser.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Keeps one text entry per view call in call order: "show", each added line as it is, and "set N
// lines" for each setLines. The last list given to setLines is kept in shown.
class RecordingView : public IDiagnosticView
{
public:
    void showReportWindow() override { events << QStringLiteral("show"); }
    void addLine(const QString& line) override
    {
        events << line;
        if (onLine)
            onLine(line);
    }
    void setLines(const QStringList& lines) override
    {
        events << QStringLiteral("set %1 lines").arg(lines.size());
        shown = lines;
    }

    QStringList events;
    QStringList shown;
    // Called after each added line is logged, so a test can act at a chosen step of a running
    // report; it does nothing while unset.
    std::function<void(const QString&)> onLine;
};

class FixedFacts : public ISystemFacts
{
public:
    SystemFacts Collect() override
    {
        SystemFacts f;
        // These three values come back in the report as the Web Browser, Windows Product Name and
        // DirectX version lines.
        f.webBrowser = QStringLiteral("firefox-esr.desktop");
        f.osName = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
        f.graphics = QStringLiteral("Qt 6.4.2");
        return f;
    }
};

// The labels of the report in their order.
QStringList labels(const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines) {
        // The label ends at the first ':' or '=' and keeps that sign: "City=Tulsa, OK" gives
        // "City=" and "Date: x" gives "Date:". A line with neither sign, such as the weather
        // heading, is kept whole.
        const qsizetype end = line.indexOf(QRegularExpression(QStringLiteral("[:=]")));
        out << (end < 0 ? line : line.left(end + 1));
    }
    return out;
}

// Thirty-four lines: 25 system lines, the heading, then 8 weather lines. The tests count reports
// in multiples of 34.
const QStringList kLabels = {
    "Date:",
    "Software:",
    "Compile Date:",
    "Install Folder:",
    "Install Folder Writable:",
    "Data Folder:",
    "Data Folder Writable:",
    "Is Internet Avail Win:",
    "Is Internet Avail Program:",
    "Is Weather Reachable:",
    "Web Browser:",
    "System AppData Folder:",
    "System Cache Folder:",
    "System Common Folder:",
    "System Program Files:",
    "System Folder:",
    "Windows Folder:",
    "CPU Vendor:",
    "CPU ID:",
    "Screen Saver:",
    "Windows Product ID:",
    "Windows Product Name:",
    "Windows Version:",
    "Windows Version Sub:",
    "DirectX version:",
    "--------------- WEATHER DATA ---------------",
    "City=",
    "CityCode=",
    "Site=",
    "Radar=",
    "Zone:",
    "Latitude:",
    "Longitude:",
    "Observation Time:",
};

class DiagnosticReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TNOAAWeather& weather = WeatherRecord();
        // The record is reset in full first, so no field left by an earlier test shows up in the
        // report.
        weather = TNOAAWeather();
        weather.CityName = QStringLiteral("Tulsa, OK");
        weather.Latitude = QStringLiteral("36.15");
        weather.Longitude = QStringLiteral("-95.99");
        weather.ObservationTime = QStringLiteral("Dec 13, 5:53 am CST");
        CurrentCity = CityRecord();
        // The city code is a loopback address, so when ForecastUrl is empty the reachability
        // request goes to this server.
        CurrentCity.CityCode = server.url(QStringLiteral("/MapClick.php?lat=36.15&lon=-95.99"));
        CurrentCity.Zone = QStringLiteral("KTUL");
        LocationSearchResult.Radar = QStringLiteral("https://radar.weather.gov/ridge/standard/KINX_loop.gif");
        // Every request to this path gets a small XML reply; with it the report shows the weather
        // site as reachable.
        server.route(QStringLiteral("/MapClick.php"), LoopbackResponse::text("<dwml/>", "text/xml"));
        // An empty ForecastUrl means no update has run yet. Tests that set it choose which address
        // the session asks.
        ForecastUrl.clear();
        // No pause between steps, so run() returns at once; the event-loop test sets its own wait.
        session.setWaitMs(0);
        data.writeFile(QStringLiteral("settings.ini"), QByteArray()); // the folder exists
    }
    void TearDown() override
    {
        // Sets the override back to -1, which undoes the 0 (offline) that a test may have set.
        Http::SetOnlineOverride(-1);
        WeatherRecord() = TNOAAWeather();
        CurrentCity = CityRecord();
        LocationSearchResult = CityRecord();
        ForecastUrl.clear();
    }

    TestDataFolder data;
    LoopbackHttpServer server;
    RecordingView view;
    FixedFacts facts;
    DiagnosticSession session{view, facts};
};

} // namespace

// IsFolderWritable creates and removes a probe named chk.tmp. An existing entry with that name,
// whether a file or a link, makes it answer false and is left as it was.
TEST(FolderWritable, CreatesAndRemovesItsTestFileAndCountsALeftoverAsNotWritable)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    EXPECT_TRUE(IsFolderWritable(folder));
    // A trailing slash gives the same answer.
    EXPECT_TRUE(IsFolderWritable(folder + u'/'));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/chk.tmp")));

    QFile leftover(folder + QStringLiteral("/chk.tmp"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("someone else's");
    leftover.close();
    EXPECT_FALSE(IsFolderWritable(folder));
    EXPECT_TRUE(leftover.exists()); // not ours: left alone
    leftover.remove();

    // A link named chk.tmp is not followed, even to a file that does not exist yet.
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/target"), folder + QStringLiteral("/chk.tmp")));
    EXPECT_FALSE(IsFolderWritable(folder));
    // The link's target was never created, so the probe did not write through the link.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/target")));

    // A folder that does not exist is not writable.
    EXPECT_FALSE(IsFolderWritable(folder + QStringLiteral("/missing")));
}

TEST(FolderWritable, AReadOnlyFolderIsNotWritableForTheUser)
{
    ReadOnlyFolders folders;
    UnprivilegedUser user; // as root, permission bits alone would not stop the write
    EXPECT_TRUE(IsFolderWritable(folders.writable()));
    EXPECT_FALSE(IsFolderWritable(folders.readOnly()));
}

// The worst case: the user cannot write the folders, the network is forced off, and the forecast
// address refuses connections.
TEST_F(DiagnosticReportTest, OfflineWithReadOnlyFoldersReportsEveryFailure)
{
    ReadOnlyFolders folders;
    const QString program = QCoreApplication::applicationFilePath();
    // The install and data folders point into the read-only folder for this run only, and are put
    // back below because these settings are global.
    AppGlobals::Initialise(folders.readOnly() + QStringLiteral("/nimbora"));
    AppGlobals::SetDataFolder(folders.readOnly() + u'/');
    Http::SetOnlineOverride(0);
    // A loopback base address that refuses connections, so the reachability check fails.
    ForecastUrl = LoopbackHttpServer::refusedBaseUrl() + QStringLiteral("/MapClick.php?lat=1&lon=2");
    {
        // Only the run acts as the unprivileged user. The block ends before the global folders are
        // restored.
        UnprivilegedUser user;
        ASSERT_TRUE(session.run());
    }
    AppGlobals::Initialise(program);
    AppGlobals::SetDataFolder(data.path());

    // The five progress lines come first, in this order, before any report line.
    EXPECT_EQ(view.events.mid(0, 5),
              (QStringList{"show", "Standbye..", "Checking to see if the weather site can be reached.",
                           "CONNECT FAILED!", "Getting Installation Information.."}));
    // The text area is cleared before the report is shown.
    EXPECT_EQ(view.events.mid(5), (QStringList{"set 0 lines", "set 34 lines"}));
    // Every label is present even though every check failed.
    EXPECT_EQ(labels(view.shown), kLabels);
    for (const char* line : {"Install Folder Writable:False", "Data Folder Writable:False",
                             "Is Internet Avail Win:False", "Is Weather Reachable:False"})
        EXPECT_TRUE(view.shown.contains(QString::fromUtf8(line))) << line;
    // The install folder is the folder that holds the path given to Initialise, with a trailing
    // slash.
    EXPECT_TRUE(view.shown.contains(QStringLiteral("Install Folder: ") + folders.readOnly() + u'/'));
    EXPECT_TRUE(view.shown.contains(QStringLiteral("Software:Nimbora ") + VersionText()));
    EXPECT_TRUE(view.shown.contains(QStringLiteral("Web Browser: firefox-esr.desktop")));
    EXPECT_TRUE(view.shown.contains(QStringLiteral("Windows Product Name: Debian GNU/Linux 12 (bookworm)")));
    // A fact whose query failed is empty.
    EXPECT_TRUE(view.shown.contains(QStringLiteral("CPU Vendor: ")));
}

TEST_F(DiagnosticReportTest, ReachableSiteAndTheWeatherOfTheCurrentCity)
{
    // Once an update has set ForecastUrl, that address, with its query, is the one the session
    // asks.
    ForecastUrl = server.url(QStringLiteral("/MapClick.php?lat=36.15&lon=-95.99&FcstType=dwml"));
    ASSERT_TRUE(session.run());
    EXPECT_TRUE(view.events.contains(QStringLiteral("CONNECT OK")));
    EXPECT_EQ(server.lastRequest().target, "/MapClick.php?lat=36.15&lon=-95.99&FcstType=dwml");
    // The Site line shows the city's Zone value, and the Zone line stays empty.
    const QStringList expected = {
        "Data Folder Writable:True",
        "Is Weather Reachable:True",
        "--------------- WEATHER DATA ---------------",
        "City=Tulsa, OK",
        "CityCode=" + CurrentCity.CityCode,
        "Site=KTUL",
        "Radar=https://radar.weather.gov/ridge/standard/KINX_loop.gif",
        "Zone: ",
        "Latitude: 36.15",
        "Longitude: -95.99",
        "Observation Time: Dec 13, 5:53 am CST",
    };
    for (const QString& line : expected)
        EXPECT_TRUE(view.shown.contains(line)) << line.toStdString();
    // The data folder's writability probe leaves no file behind. data.path() ends in a slash.
    EXPECT_FALSE(QFile::exists(data.path() + QStringLiteral("chk.tmp")));

    // Before the first update the current city's forecast page is asked.
    ForecastUrl.clear();
    server.clearRequests();
    session.run();
    // The current city's code is asked as stored, without the FcstType part.
    EXPECT_EQ(server.lastRequest().target, "/MapClick.php?lat=36.15&lon=-95.99");
}

// The report list grows with each run. The first run's 34 lines stay in front, and the view gets
// the whole list.
TEST_F(DiagnosticReportTest, ASecondReportShowsBothOldestFirst)
{
    session.run();
    const QString firstDate = view.shown.first();
    session.run();
    // Two runs give 2 × 34 = 68 lines, with the first report's Date line still first.
    ASSERT_EQ(view.shown.size(), 2 * 34);
    EXPECT_EQ(view.shown.first(), firstDate);
    EXPECT_EQ(labels(view.shown.mid(34)), kLabels);
    EXPECT_EQ(session.reportList(), view.shown);
}

// With a 400 ms wait, a 50 ms timer started at the installation step still fires, so the wait runs
// the event loop. The run() that the timer calls returns false and adds no report.
TEST_F(DiagnosticReportTest, TheWaitKeepsEventsRunningAndAReportDoesNotStartInsideAnother)
{
    session.setWaitMs(400);
    bool timerFired = false;
    // Starts as true so the check fails if the timer never reached run().
    bool nestedStarted = true;
    view.onLine = [&](const QString& line) {
        if (line != QStringLiteral("Getting Installation Information.."))
            return;
        QTimer::singleShot(50, [&] {
            timerFired = true;
            nestedStarted = session.run(); // a second Ctrl+Shift+F10 during the wait
        });
    };
    ASSERT_TRUE(session.run());
    EXPECT_TRUE(timerFired);
    EXPECT_FALSE(nestedStarted);
    EXPECT_EQ(session.reportList().size(), 34);
}

// The program's diagnostics command takes the city from the data folder's weatherdata.ini, prints
// the report to stdout and writes its progress lines to stderr.
TEST_F(DiagnosticReportTest, CommandPrintsTheReportOfTheDataFoldersCity)
{
    data.writeFile(
        QStringLiteral("weatherdata.ini"),
        ("[Forecasts]\r\nTotal=1\r\nLastIdx=0\r\nCIdx=0\r\n[Forecast0]\r\nCity=Tulsa, OK\r\nCityCode=" +
         server.url(QStringLiteral("/MapClick.php?lat=36.19&lon=-95.94")) +
         "\r\nSite=TSA\r\nZone=KTUL\r\nSunCity=Tulsa, OK\r\n")
            .toUtf8());
    // data.path() ends in a slash, so appending ".." gives the parent of the data folder, which is
    // what the environment is built from.
    const CliRun run = RunCli({QStringLiteral("diagnostics")},
                              CliEnvironment(QDir(data.path() + QStringLiteral("..")).absolutePath()));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Empty lines are dropped before the labels are compared.
    const QStringList lines = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(labels(lines), kLabels);
    EXPECT_TRUE(lines.contains(QStringLiteral("Is Weather Reachable:True")));
    // Site shows the ini's Zone value, KTUL, not its Site value, TSA.
    EXPECT_TRUE(lines.contains(QStringLiteral("Site=KTUL")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Data Folder Writable:True")));
    EXPECT_TRUE(run.err.contains("CONNECT OK"));
    // The address in the ini file is the one asked, not the fixture's current city.
    EXPECT_EQ(server.lastRequest().target, "/MapClick.php?lat=36.19&lon=-95.94");
}
