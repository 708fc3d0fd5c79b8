// The built program as a user starts it: a data folder whose services point at a loopback
// forecast service, one start, the first update with a hazard, then "/exit" from a second copy.
// Catches what only the whole start-up and shut-down show: crashes, hangs, error log lines.
#include "GuiWait.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QString nimboraProgram()
{
    QString dir = qEnvironmentVariable("NIMBORA_BIN_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(NIMBORA_BINARY_DIR "/src");
    return dir + QStringLiteral("/nimbora");
}

const QByteArray kHazardPage =
    "<html><body><pre>...HAZARDOUS WEATHER OUTLOOK...\n\nHazardous Weather Outlook\n"
    "National Weather Service Tulsa OK\n355 PM CST Mon Nov 9 2020\n\n"
    "Scattered thunderstorms are expected this evening.\n\n$$\n</pre></body></html>";
const QByteArray kSunReply =
    "<pre>\r\nSunrise                   6:59 a.m.\r\nSunset                    5:21 p.m.\r\n</pre>";

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(ProgramRunTest, FirstUpdateWithAHazardThenExitFromASecondCopy)
{
    LoopbackHttpServer server;
    const QString base = server.baseUrl();
    // The saved document names the public hazard page; this service answers it instead.
    QByteArray dwml = ReadFixture(QStringLiteral("dwml/tulsa-ok-2020-11-09-afternoon-13periods-hazard.xml"));
    ASSERT_FALSE(dwml.isEmpty());
    dwml.replace("http://forecast.weather.gov/showsigwx.php",
                 (base + QStringLiteral("/showsigwx.php")).toUtf8());
    server.route("/MapClick.php", LoopbackResponse::text(dwml, "text/xml; charset=ISO-8859-1"));
    server.route("/showsigwx.php", LoopbackResponse::text(kHazardPage, "text/html"));
    server.route("/cgi-bin/aa_pap.pl", LoopbackResponse::text(kSunReply, "text/html"));

    QTemporaryDir appData;
    ASSERT_TRUE(appData.isValid());
    const QString data = appData.path() + QStringLiteral("/Nimbora/");
    writeFile(data + "settings.ini",
              QStringLiteral("[Services]\r\nForecast=%1\r\nSunMoon=%1\r\nSunSource=form\r\nWeatherApi=%1\r\nAreaImages=%1\r\n"
                             "NationalMap=%1\r\nWebSite=%1\r\n[General]\r\n"
                             "DisableLoadScreen=1\r\n")
                  .arg(base)
                  .toUtf8());
    writeFile(
        data + "weatherdata.ini",
        QStringLiteral("[Forecasts]\r\nTotal=1\r\nLastIdx=0\r\nCIdx=0\r\n[Forecast0]\r\nCity=Tulsa, OK\r\n"
                       "CityCode=%1/MapClick.php?lat=36.19&lon=-95.94\r\nSite=TSA\r\nSunCity=Tulsa, OK\r\n")
            .arg(base)
            .toUtf8());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("APPDATA"), appData.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess first;
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(nimboraProgram(), {});
    ASSERT_TRUE(first.waitForStarted(10000));

    // The loopback service answers from this thread's event loop while the program runs.
    const bool updated = WaitUntil(
        [&] {
            return readFile(data + "Html/conditions.html").contains("Mostly Cloudy") &&
                   readFile(data + "Temp/alert.txt").contains("Scattered thunderstorms");
        },
        30000);
    EXPECT_TRUE(updated) << "no conditions page or alert after the first update";
    EXPECT_EQ(first.state(), QProcess::Running) << "the program ended by itself";
    EXPECT_FALSE(server.requestsStartingWith("/showsigwx.php").isEmpty());

    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(nimboraProgram(), {QStringLiteral("/exit")});
    EXPECT_TRUE(WaitUntil([&] { return second.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(second.exitCode(), 0);
    const bool ended = WaitUntil([&] { return first.state() == QProcess::NotRunning; }, 15000);
    if (!ended) {
        first.kill();
        first.waitForFinished(5000);
    }
    ASSERT_TRUE(ended) << "\"/exit\" did not end the running copy";
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);

    // A good run leaves nothing in the error log.
    const QString log = QString::fromUtf8(readFile(data + "error.log"));
    EXPECT_TRUE(log.trimmed().isEmpty()) << log.toStdString();
}

} // namespace
