// The sample plug-in, as users meet it: the weather written as JSON after an update that
// brought a hazard text (and not after one without), and its menu entry's clipboard text.
#include "TestPlugins.h"

#include "plugins/TmxPluginLoader.h"
#include "support/CliRunner.h"
#include "support/LoopbackHttpServer.h"
#include "support/StatusLineRecorder.h"
#include "support/TestDataFolder.h"
#include "weather/NOAAWeather.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// The sun and moon page's reply: the sunrise and sunset lines inside a pre block, with CRLF line
// ends.
const QByteArray kSunReply = "<html><body><pre>\r\nSunrise                   7:21 a.m.\r\n"
                             "Sunset                    4:45 p.m.\r\n</pre></body></html>\r\n";

class WeatherExportUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        server.route("/cgi-bin/aa_pap.pl", LoopbackResponse::text(kSunReply, "text/html"));
        server.route("/showsigwx.php",
                     LoopbackResponse::text("<pre>HAZARDOUS WEATHER OUTLOOK</pre>", "text/html"));
        // Both the forecast and the sun-and-moon services point at the loopback server, so the
        // update reaches no outside host.
        write("settings.ini",
              QStringLiteral("[Services]\r\nForecast=%1\r\nSunMoon=%1\r\n").arg(server.baseUrl()));
        // One stored forecast whose CityCode is a MapClick URL on the loopback server;
        // serveForecast fills in that route for each test.
        write("weatherdata.ini",
              QStringLiteral(
                  "[Forecasts]\r\nTotal=1\r\nLastIdx=0\r\nCIdx=0\r\n[Forecast0]\r\nCity=Tulsa, OK\r\n"
                  "CityCode=%1\r\nSite=TSA\r\nSunCity=Tulsa, OK\r\n")
                  .arg(server.url("/MapClick.php?lat=36.15&lon=-95.99")));
        // The runtime folder is made owner-only, as the XDG base directory rules require of
        // XDG_RUNTIME_DIR.
        ASSERT_TRUE(
            QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void write(const QString& name, const QString& text)
    {
        QDir().mkpath(appData.filePath("Nimbora"));
        QFile file(appData.filePath("Nimbora/" + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    void serveForecast(const QString& fixture)
    {
        QByteArray doc = ReadFixture(fixture);
        // Links in the fixture to the forecast site, https or http, are turned to the loopback
        // server, so the hazard text it points to is fetched from there too.
        doc.replace("https://forecast.weather.gov", server.baseUrl().toUtf8());
        doc.replace("http://forecast.weather.gov", server.baseUrl().toUtf8());
        server.route("/MapClick.php", LoopbackResponse::text(doc, "text/xml"));
    }

    CliRun update()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("APPDATA", appData.path());
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        // "--plugins" makes the update run with the plug-ins loaded, and its output reports each
        // plug-in's load.
        return RunCli({"update", "--plugins"}, env);
    }

    QString jsonPath() const { return runtime.path() + "/nimbora/weather.json"; }

    LoopbackHttpServer server;
    QTemporaryDir appData, runtime;
};

TEST_F(WeatherExportUpdateTest, WritesTheRecordAfterAnUpdateWithAHazard)
{
    serveForecast("dwml/tulsa-ok-2020-11-09-afternoon-13periods-hazard.xml");
    const CliRun run = update();
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("weather-export.MAX lrSuccess")) << run.out.toStdString();
    // The hazard text is fetched exactly once, which is the request that makes the plug-in write
    // its record.
    ASSERT_EQ(server.requestsTo("/showsigwx.php").size(), 1);

    QFile file(jsonPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << run.out.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject weather = root.value("weather").toObject();
    // The record has one member per slot of TNOAAWeather.
    EXPECT_EQ(weather.size(), TNOAAWeather::SlotCount);
    // The CLI's summary line "City: Conditions TemperatureUnit, observed" holds the same values.
    const QString summary = weather.value("CityName").toString() + ": " +
                            weather.value("Conditions").toString() + " " +
                            weather.value("Temperature").toString() + weather.value("TempUnit").toString();
    EXPECT_FALSE(weather.value("CityName").toString().isEmpty());
    EXPECT_TRUE(QString::fromUtf8(run.out).contains(summary)) << summary.toStdString() << "\n"
                                                              << run.out.toStdString();
    EXPECT_TRUE(root.value("alertActive").isBool());
    // The nimbora folder made in the runtime folder must not be readable by group or others.
    EXPECT_EQ(QFileInfo(runtime.path() + "/nimbora").permissions() & (QFile::ReadGroup | QFile::ReadOther),
              0);
}

TEST_F(WeatherExportUpdateTest, WritesNothingAfterAnUpdateWithoutAHazard)
{
    serveForecast("dwml/denver-co-2020-12-30.xml");
    const CliRun run = update();
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("weather-export.MAX lrSuccess")) << run.out.toStdString();
    // Without a hazard in the forecast, the hazard page is never asked for and no record is
    // written.
    EXPECT_TRUE(server.requestsTo("/showsigwx.php").isEmpty());
    EXPECT_FALSE(QFile::exists(jsonPath()));
}

TEST(WeatherExportPlugin, MenuEntryCopiesTheCurrentConditions)
{
    TNOAAWeather weather;
    RecordingEvents events;
    TmxPluginLoader loader(&events);
    // The plug-in reads the weather through this source, which returns the local object; the
    // fields are filled in later in the test.
    loader.setWeatherSource([&weather] { return &weather; });
    ASSERT_EQ(loader.loadFile(QStringLiteral(NIMBORA_SAMPLE_PLUGIN)).result, lrSuccess);
    ASSERT_EQ(events.actions.size(), 1);
    EXPECT_EQ(events.actions[0].caption, "Copy Current Conditions");

    QGuiApplication::clipboard()->setText("before");
    events.actions[0].trigger();
    // With the weather still empty the entry leaves the clipboard as it was and only logs why.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    EXPECT_EQ(events.logged, QStringList{"Weather Export: no weather to copy yet"});

    weather.CityName = "Tulsa, OK";
    weather.Temperature = "72";
    weather.TempUnit = "F";
    weather.Conditions = "Partly Cloudy";
    weather.Humidity = "40";
    weather.WindDirection = "S";
    weather.WindSpeed = "10";
    weather.SpeedUnit = "Mph";
    // The status recorder is created after the first trigger, so it sees only the second copy's
    // status line.
    StatusLineRecorder status;
    events.actions[0].trigger();
    // The text follows "City: Temperature Unit, Conditions; humidity N%; wind Direction Speed
    // Unit".
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "Tulsa, OK: 72 F, Partly Cloudy; humidity 40%; wind S 10 Mph");
    EXPECT_EQ(status.texts(), QStringList{"Current conditions copied to the clipboard."})
        << "the user sees the copy done";
}

TEST(WeatherExportPlugin, WithoutARuntimeFolderItSaysSoAndLeavesTheMessageUnhandled)
{
    // The variable is saved and removed for this test alone, and restored below only if it was set
    // before.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    RecordingEvents events;
    {
        // The loader lives only inside this block, so it is gone before the variable is restored
        // and the log is checked.
        TmxPluginLoader loader(&events);
        ASSERT_EQ(loader.loadFile(QStringLiteral(NIMBORA_SAMPLE_PLUGIN)).result, lrSuccess);
        EXPECT_FALSE(loader.BroadcastMessage("WEATHER-IS-HERE", &WeatherRecord()));
    }
    if (!saved.isNull())
        qputenv("XDG_RUNTIME_DIR", saved);
    // The plug-in logs why nothing is written, once, under its display name.
    EXPECT_EQ(events.logged,
              QStringList{"Weather Export: XDG_RUNTIME_DIR is not set; the weather is not written"});
}

} // namespace
