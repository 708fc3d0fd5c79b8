// The built program as a screen reader meets it: a session bus of the test's own with the
// desktop's accessibility bus launcher on it and the screen-reader flag set, as Orca sets it,
// and the program started with no switch or variable of ours. pyatspi (atspi_probe.py) then
// reads the weather page and the windows' controls from outside, the way Orca does.
#include "AccessibilityDesktop.h"
#include "support/CliRunner.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestDataFolder.h"
#include "support/Wait.h"

#include <gtest/gtest.h>
#include <iostream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString kProbe = QStringLiteral(NIMBORA_ACCESSIBILITY_PROBE);

const QByteArray kHazardPage =
    "<html><body><pre>...HAZARDOUS WEATHER OUTLOOK...\n\nHazardous Weather Outlook\n"
    "National Weather Service Tulsa OK\n355 PM CST Mon Nov 9 2020\n\n"
    "Scattered thunderstorms are expected this evening.\n\n$$\n</pre></body></html>";
const QByteArray kSunReply =
    "<pre>\r\nSunrise                   6:59 a.m.\r\nSunset                    5:21 p.m.\r\n</pre>";

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

struct ProbeResult
{
    int exitCode = -1;
    QJsonObject json;
};

QString listed(const QJsonValue& value)
{
    QStringList items;
    for (const QJsonValue& item : value.toArray())
        items << item.toString();
    return items.join(QStringLiteral("\n  "));
}

class ScreenReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")}).isEmpty())
            GTEST_SKIP() << "/usr/bin/python3 is missing";
        const QString why = m_desktop.start();
        if (!why.isEmpty())
            GTEST_SKIP() << "no accessibility bus: " << why.toStdString();
        if (probe({QStringLiteral("--check")}).exitCode == 2)
            GTEST_SKIP() << "pyatspi is missing (apt install python3-pyatspi)";
        ASSERT_TRUE(m_desktop.setFlag(QStringLiteral("ScreenReaderEnabled"), true));
    }

    void TearDown() override
    {
        if (m_program.state() != QProcess::NotRunning) {
            QProcess exit;
            exit.setProcessEnvironment(m_env);
            exit.start(NimboraProgramPath(), {QStringLiteral("/exit")});
            exit.waitForFinished(20000);
            if (!m_program.waitForFinished(15000))
                stop(m_program);
        }
    }

    // Nimbora on the test's display, a data folder whose one city is served by the loopback
    // service. The environment is the session's: Debian's QT_ACCESSIBILITY=1 and nothing of ours.
    void startProgram()
    {
        QByteArray dwml =
            ReadFixture(QStringLiteral("dwml/tulsa-ok-2020-11-09-afternoon-13periods-hazard.xml"));
        ASSERT_FALSE(dwml.isEmpty());
        const QString base = m_server.baseUrl();
        // The saved document names the public hazard page; this service answers it instead.
        dwml.replace("http://forecast.weather.gov/showsigwx.php",
                     (base + QStringLiteral("/showsigwx.php")).toUtf8());
        m_server.route("/MapClick.php", LoopbackResponse::text(dwml, "text/xml; charset=ISO-8859-1"));
        m_server.route("/showsigwx.php", LoopbackResponse::text(kHazardPage, "text/html"));
        m_server.route("/cgi-bin/aa_pap.pl", LoopbackResponse::text(kSunReply, "text/html"));
        m_data = m_appData.path() + QStringLiteral("/Nimbora/");
        writeFile(
            m_data + "settings.ini",
            QStringLiteral("[Services]\r\nForecast=%1\r\nSunMoon=%1\r\nSunSource=form\r\nWeatherApi=%1\r\n"
                           "AreaImages=%1\r\nNationalMap=%1\r\nWebSite=%1\r\n[General]\r\n"
                           "DisableLoadScreen=1\r\n[Alerts]\r\nAlertMail=0\r\n[Sounds]\r\nPlay=0\r\n")
                .arg(base)
                .toUtf8());
        writeFile(m_data + "weatherdata.ini",
                  QStringLiteral(
                      "[Forecasts]\r\nTotal=1\r\nLastIdx=0\r\nCIdx=0\r\n[Forecast0]\r\nCity=Tulsa, OK\r\n"
                      "CityCode=%1/MapClick.php?lat=36.19&lon=-95.94\r\nSite=TSA\r\n"
                      "SunCity=Tulsa, OK\r\n")
                      .arg(base)
                      .toUtf8());
        m_env = m_desktop.sessionEnvironment();
        m_env.insert(QStringLiteral("APPDATA"), m_appData.path());
        m_env.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("1"));
        for (const char* ours : {"QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "QTWEBENGINE_CHROMIUM_FLAGS",
                                 "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_QPA_PLATFORM"})
            m_env.remove(QString::fromLatin1(ours));
        m_program.setProcessEnvironment(m_env);
        m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_program.start(NimboraProgramPath(), {});
        ASSERT_TRUE(m_program.waitForStarted(10000));
    }

    // The probe runs while this thread answers the loopback service.
    ProbeResult probe(const QStringList& args)
    {
        QProcess process;
        QProcessEnvironment env = m_desktop.sessionEnvironment();
        env.insert(QStringLiteral("AT_SPI_BUS_ADDRESS"), m_desktop.accessibilityBusAddress());
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString out =
            RunPumping(process, QStringLiteral("/usr/bin/python3"), QStringList{kProbe} + args, 90000);
        return {.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                .json = QJsonDocument::fromJson(out.toUtf8()).object()};
    }

    // The main window in front with the keyboard's focus (no window manager on the display).
    // Its output, for the failure message.
    QString pressKeys(const QString& keys)
    {
        QProcess xdotool;
        xdotool.setProcessChannelMode(QProcess::MergedChannels);
        return RunPumping(xdotool, QStringLiteral("xdotool"),
                          {QStringLiteral("search"), QStringLiteral("--sync"),
                           QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                           QString::number(m_program.processId()), QStringLiteral("--name"),
                           QStringLiteral("^Nimbora v"), QStringLiteral("windowfocus"),
                           QStringLiteral("--sync"), QStringLiteral("key"), keys},
                          20000);
    }

    AccessibilityDesktop m_desktop;
    LoopbackHttpServer m_server;
    QTemporaryDir m_appData;
    QString m_data;
    QProcessEnvironment m_env;
    QProcess m_program;
};

TEST_F(ScreenReaderTest, ConditionsPageAndControlsAreReadFromOutside)
{
    startProgram();
    // The observation of the served document: 78 °F, "Mostly Cloudy", 15 knots from 170°.
    const ProbeResult page =
        probe({QStringLiteral("page"), QStringLiteral("60"), QStringLiteral("78"),
               QStringLiteral("Mostly Cloudy"), QStringLiteral("17 Mph S"), QStringLiteral("Tulsa, OK")});
    EXPECT_EQ(page.exitCode, 0) << "not in the page as a screen reader reads it: "
                                << listed(page.json.value(QStringLiteral("missing"))).toStdString()
                                << QJsonDocument(page.json).toJson().left(4000).toStdString();

    const QJsonObject found = page.json.value(QStringLiteral("found")).toObject();
    for (auto it = found.begin(); it != found.end(); ++it)
        std::cout << "page: \"" << it.key().toStdString() << "\" read in \""
                  << it.value().toString().left(80).toStdString() << "\"" << std::endl;

    // The hazard of the document is in effect: spoken as an alert, not only coloured and scrolled.
    const ProbeResult alert = probe({QStringLiteral("alerts"), QStringLiteral("20")});
    EXPECT_EQ(alert.exitCode, 0) << "no alert a screen reader would speak: "
                                 << QJsonDocument(alert.json).toJson().toStdString();
    std::cout << "alerts:\n  " << listed(alert.json.value(QStringLiteral("alerts"))).toStdString()
              << std::endl;

    const ProbeResult main =
        probe({QStringLiteral("controls"), QStringLiteral("20"), QStringLiteral("Nimbora v")});
    EXPECT_TRUE(main.json.value(QStringLiteral("unnamed")).toArray().isEmpty())
        << "controls of the main window without a name:\n  "
        << listed(main.json.value(QStringLiteral("unnamed"))).toStdString();
    EXPECT_FALSE(main.json.value(QStringLiteral("named")).toArray().isEmpty())
        << "no control of the main window read";
    std::cout << "main window, named controls:\n  "
              << listed(main.json.value(QStringLiteral("named"))).toStdString() << std::endl;

    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        std::cout << "xdotool is missing: the settings dialog is not opened" << std::endl;
        return;
    }
    // A press while the first update's alert comes in was seen to open nothing: the key is
    // pressed again until the dialog is there.
    ProbeResult settings;
    QString keys;
    for (int attempt = 0; attempt < 4 && settings.json.value(QStringLiteral("named")).toArray().isEmpty();
         ++attempt) {
        keys = pressKeys(QStringLiteral("ctrl+s"));
        settings =
            probe({QStringLiteral("controls"), QStringLiteral("10"), QStringLiteral("Nimbora Settings")});
    }
    EXPECT_TRUE(settings.json.value(QStringLiteral("unnamed")).toArray().isEmpty())
        << "controls of the settings dialog without a name:\n  "
        << listed(settings.json.value(QStringLiteral("unnamed"))).toStdString();
    EXPECT_FALSE(settings.json.value(QStringLiteral("named")).toArray().isEmpty())
        << "the settings dialog did not open on Ctrl+S, or showed no control; xdotool: "
        << keys.toStdString();
    std::cout << "settings dialog, named controls:\n  "
              << listed(settings.json.value(QStringLiteral("named"))).toStdString() << std::endl;
}

} // namespace
