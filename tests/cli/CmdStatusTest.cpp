/*
 * Runs nimbora-cli status against a data folder built for each case and checks its text, waybar
 * and json formats. Each folder holds a one-city list in weatherdata.ini and, optionally, a
 * lastweather.json written by snapshot() with an update time set minutes back from now. status()
 * runs one format and returns its exit code with the trimmed output. The exit code tells the
 * states apart: 0 for fresh data or an alert, 1 for no usable data, 3 for stale data and 2 for an
 * unknown format. Later tests tie the stale limit to the chosen refresh frequency and check that
 * downloaded text is escaped for Pango markup and flattened to one line.
 */
#include "support/CliRunner.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Tulsa is the only city. The cases expect status to name it and to accept only a snapshot whose
// city matches it, so data for Fresno count as no data.
const QByteArray kCityList = "[Forecasts]\nTotal=1\nLastIdx=0\nCIdx=0\n\n"
                             "[Forecast0]\nCity=Tulsa, OK\nCityCode=https://forecast.weather.gov/"
                             "MapClick.php?lat=36.19&lon=-95.94\n";

// The update time is the current UTC time less minutesAgo minutes, so each age is measured against
// the clock of the run itself. The headline is empty unless alert is set.
QByteArray snapshot(const QString& city, qint64 minutesAgo, bool alert)
{
    QJsonObject o{
        {"city", city},
        {"updated", QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo).toString(Qt::ISODate)},
        {"temperature", "72"},
        {"temperatureUnit", "F"},
        {"conditions", "Partly Cloudy"},
        {"feelsLike", "75"},
        {"windSpeed", "12"},
        {"windGust", "20"},
        {"windDirection", "SSW"},
        {"speedUnit", "Mph"},
        {"humidity", "58"},
        {"alertActive", alert},
        {"alertHeadline", alert ? "Tornado Warning until 5:45 PM CDT" : ""}};
    return QJsonDocument(o).toJson();
}

struct StatusRun
{
    int code;
    QByteArray out;
};

// Trimming drops the trailing line break, so the text check below can insist on no line break
// inside the line.
StatusRun status(const TestDataFolder& data, const QString& format)
{
    const CliRun run = RunCli({"status", "--format", format},
                              CliEnvironment(QDir(data.path() + QStringLiteral("..")).absolutePath()));
    return {run.exitCode, run.out.trimmed()};
}

} // namespace

// The states a data folder can be in, each seen through the three formats. The refresh interval
// is the default five minutes, so data older than ten minutes are stale.
TEST(CliStatus, ReportsEachDataFolderState)
{
    const struct
    {
        const char* name;
        QByteArray snapshot; // lastweather.json; empty: no file
        int exitCode;
        const char* text;        // in the text line
        const char* waybarClass; // one of the waybar classes
        const char* ageLine;     // the waybar tooltip's last line; empty: not checked
        bool available;
        bool stale;
    } cases[] = {
        {.name = "no data",
         .snapshot = {},
         .exitCode = 1,
         .text = "No weather for Tulsa, OK yet",
         .waybarClass = "nodata",
         .available = false,
         .stale = false},
        {.name = "fresh",
         .snapshot = snapshot("Tulsa, OK", 3, false),
         .exitCode = 0,
         .text = "72°F Partly Cloudy",
         .waybarClass = "fresh",
         .ageLine = "Updated 3 min ago",
         .available = true,
         .stale = false},
        {.name = "stale",
         .snapshot = snapshot("Tulsa, OK", 11, false),
         .exitCode = 3,
         .text = "72°F Partly Cloudy (11 min old)",
         .waybarClass = "stale",
         .ageLine = "Data 11 min old: is Nimbora running?",
         .available = true,
         .stale = true},
        {.name = "just updated",
         .snapshot = snapshot("Tulsa, OK", 0, false),
         .exitCode = 0,
         .text = "72°F Partly Cloudy",
         .waybarClass = "fresh",
         .ageLine = "Updated just now",
         .available = true,
         .stale = false},
        {.name = "alert",
         .snapshot = snapshot("Tulsa, OK", 1, true),
         .exitCode = 0,
         .text = "72°F Partly Cloudy ⚠ Tornado Warning until 5:45 PM CDT",
         .waybarClass = "alert",
         .available = true,
         .stale = false},
        {.name = "another city's data",
         .snapshot = snapshot("Fresno, CA", 1, false),
         .exitCode = 1,
         .text = "No weather for Tulsa, OK yet",
         .waybarClass = "nodata",
         .available = false,
         .stale = false},
        {.name = "unreadable file",
         .snapshot = "{\"city\": \"Tulsa, OK\", \"upd",
         .exitCode = 1,
         .text = "The last weather could not be read",
         .waybarClass = "nodata",
         .available = false,
         .stale = false},
    };
    // SCOPED_TRACE adds the case's name to every failure reported in this iteration.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDataFolder data;
        data.writeFile("weatherdata.ini", kCityList);
        // An empty snapshot means no file at all, the "no data" case. The truncated JSON of
        // "unreadable file" gets its own message but the same exit code 1.
        if (!c.snapshot.isEmpty())
            data.writeFile("lastweather.json", c.snapshot);

        const StatusRun text = status(data, "text");
        EXPECT_EQ(text.code, c.exitCode);
        // startsWith lets the line go on past the expected part.
        EXPECT_TRUE(QString::fromUtf8(text.out).startsWith(QString::fromUtf8(c.text)))
            << text.out.toStdString();
        EXPECT_EQ(text.out.count('\n'), 0) << "one line for the bar";

        const StatusRun waybar = status(data, "waybar");
        EXPECT_EQ(waybar.code, c.exitCode);
        const QJsonObject bar = QJsonDocument::fromJson(waybar.out).object();
        EXPECT_FALSE(bar.value("text").toString().isEmpty()) << waybar.out.toStdString();
        const QJsonValue classes = bar.value("class");
        // The class may be one string or an array of strings. Either passes if it holds the
        // expected name.
        EXPECT_TRUE(classes.toString() == c.waybarClass || classes.toArray().contains(c.waybarClass))
            << waybar.out.toStdString();
        if (c.ageLine) {
            // section(u'\n', -1) takes the text after the last line break, which is the tooltip's
            // last line.
            EXPECT_EQ(bar.value("tooltip").toString().section(u'\n', -1), c.ageLine);
        }

        const StatusRun json = status(data, "json");
        EXPECT_EQ(json.code, c.exitCode);
        const QJsonObject o = QJsonDocument::fromJson(json.out).object();
        EXPECT_EQ(o.value("available").toBool(), c.available) << json.out.toStdString();
        // These keys are checked only when data are available. Wind is a nested object with its
        // own direction.
        if (c.available) {
            EXPECT_EQ(o.value("stale").toBool(), c.stale);
            EXPECT_EQ(o.value("feelsLike").toString(), "75");
            EXPECT_EQ(o.value("wind").toObject().value("direction").toString(), "SSW");
            // ageSeconds is only bounded below, since the clock moves between writing the snapshot
            // and the run.
            EXPECT_GE(o.value("ageSeconds").toInt(), 0);
        }
    }
}

TEST(CliStatus, StaleMeansTwiceTheChosenRefreshInterval)
{
    TestDataFolder data;
    data.writeFile("weatherdata.ini", kCityList);
    // Frequency 5 is every 30 minutes: 40 minutes is fresh, 61 stale.
    data.writeFile("settings.ini", "[AutoUpdate]\nFrequency=5\n");
    data.writeFile("lastweather.json", snapshot("Tulsa, OK", 40, false));
    EXPECT_EQ(status(data, "text").code, 0);
    data.writeFile("lastweather.json", snapshot("Tulsa, OK", 61, false));
    // The same folder is used for both runs. Only the snapshot's age changes, from 40 to 61
    // minutes.
    EXPECT_EQ(status(data, "text").code, 3);
}

TEST(CliStatus, RefusesAnUnknownFormat)
{
    TestDataFolder data;
    // The folder has no city list at all, yet the unknown format is refused with the usage code
    // before anything is read.
    const StatusRun run = status(data, "xml");
    EXPECT_EQ(run.code, 2);
}

// Downloaded text reaches a status bar as text: waybar reads "text" and "tooltip" as Pango
// markup (a bare "&" blanks the module), and a terminal gets no escape sequence or line break.
TEST(CliStatus, DownloadedTextIsEscapedForWaybarAndOneCleanLineForTerminals)
{
    TestDataFolder data;
    data.writeFile("weatherdata.ini", kCityList);
    QJsonObject o = QJsonDocument::fromJson(snapshot("Tulsa, OK", 1, true)).object();
    o["conditions"] = "Rain & <b>Fog</b>";
    // The headline carries a line break and an escape character. The expected text line turns the
    // break into a blank and drops the escape character alone, keeping "[2J".
    o["alertHeadline"] = QString("Flood\nWarning ") + QChar(0x1b) + "[2J& more";
    data.writeFile("lastweather.json", QJsonDocument(o).toJson());

    const StatusRun text = status(data, "text");
    // The text format leaves '&', '<' and '>' as they are; only the waybar format escapes them.
    EXPECT_EQ(QString::fromUtf8(text.out), "72°F Rain & <b>Fog</b> ⚠ Flood Warning [2J& more");

    const QJsonObject bar = QJsonDocument::fromJson(status(data, "waybar").out).object();
    EXPECT_EQ(bar.value("text").toString(),
              "72°F Rain &amp; &lt;b&gt;Fog&lt;/b&gt; ⚠ Flood Warning [2J&amp; more");
    // Inside the tooltip, line breaks are its own structure and are kept, the city on the first
    // line.
    EXPECT_TRUE(bar.value("tooltip").toString().startsWith("Tulsa, OK\n")) << "lines of the tooltip stay";
    EXPECT_TRUE(bar.value("tooltip").toString().contains("Alert: Flood Warning [2J&amp; more"));

    // The message without data names the city of the user's list.
    data.writeFile("weatherdata.ini", "[Forecasts]\nTotal=1\n\n[Forecast0]\nCity=A&B <i>Town</i>\n");
    // The city name from the list is escaped the same way as downloaded text.
    EXPECT_EQ(QJsonDocument::fromJson(status(data, "waybar").out).object().value("tooltip").toString(),
              "No weather for A&amp;B &lt;i&gt;Town&lt;/i&gt; yet");
}
