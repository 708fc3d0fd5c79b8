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

// A data folder whose services and one city ("Tulsa, OK") point at the loopback service.
QString writeDataFolder(const QTemporaryDir& appData, const QString& base)
{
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
    return data;
}

QProcessEnvironment programEnvironment(const QTemporaryDir& appData)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("APPDATA"), appData.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// Sends "/exit" from a second copy and waits for the first to end normally.
void exitFromASecondCopy(QProcess& first, const QProcessEnvironment& env)
{
    exitFromASecondCopy(first, env);

    // A good run leaves nothing in the error log.
    const QString log = QString::fromUtf8(readFile(data + "error.log"));
    EXPECT_TRUE(log.trimmed().isEmpty()) << log.toStdString();
}

TEST(ProgramRunTest, HostileServiceAnswersAreRefusedAndTheProgramGoesOn)
{
    // The forecast is good; the hazard page is endless, or the document's coordinates are markup.
    QByteArray good = ReadFixture(QStringLiteral("dwml/tulsa-ok-2020-11-09-afternoon-13periods-hazard.xml"));
    ASSERT_FALSE(good.isEmpty());
    const struct
    {
        const char* name;
        QByteArray from;
        QByteArray to;
        const char* logged;
    } cases[] = {
        {"600 MB hazard page", "http://forecast.weather.gov/showsigwx.php", "%1/showsigwx.php",
         "HTTP DOWNLOAD: Reply larger than 1048576 bytes refused"},
        {"markup as the latitude", "latitude=\"36.2\"", "latitude=\"&lt;img src=x onerror=alert(1)&gt;\"",
         "Reading error: '<img src=x onerror=alert(1)>' is not a valid latitude"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server;
        QByteArray dwml = good;
        ASSERT_TRUE(dwml.contains(c.from));
        dwml.replace(c.from, QByteArray(c.to).replace("%1", server.baseUrl().toUtf8()));
        server.route("/MapClick.php", LoopbackResponse::text(dwml, "text/xml; charset=ISO-8859-1"));
        server.route("/showsigwx.php", LoopbackResponse::flood(600LL * 1024 * 1024, false));
        server.route("/cgi-bin/aa_pap.pl", LoopbackResponse::text(kSunReply, "text/html"));
        QTemporaryDir appData;
        ASSERT_TRUE(appData.isValid());
        const QString data = writeDataFolder(appData, server.baseUrl());
        const QProcessEnvironment env = programEnvironment(appData);
        QProcess first;
        first.setProcessEnvironment(env);
        first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first.start(nimboraProgram(), {});
        ASSERT_TRUE(first.waitForStarted(10000));
        EXPECT_TRUE(WaitUntil([&] { return readFile(data + "error.log").contains(c.logged); }, 30000))
            << readFile(data + "error.log").toStdString();
        EXPECT_EQ(first.state(), QProcess::Running) << "the program ended by itself";
        EXPECT_FALSE(readFile(data + "Html/conditions.html").contains("<img src=x"));
        exitFromASecondCopy(first, env);
    }
}

} // namespace
