// The built program as a user starts it: a data folder whose services point at a loopback
// forecast service, one start, the first update with a hazard, then "/exit" from a second copy.
// Catches what only the whole start-up and shut-down show: crashes, hangs, error log lines.
#include "GuiWait.h"
#include "support/CliRunner.h"
#include "support/LoopbackHttpServer.h"
#include "support/PrivateDesktop.h"
#include "support/TestDataFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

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

// Starts the program with its errors on this test's stderr.
bool startNimbora(QProcess& process, const QProcessEnvironment& env, const QStringList& arguments = {})
{
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(NimboraProgramPath(), arguments);
    return process.waitForStarted(10000);
}

// The program's environment without a display, with its own data folder.
QProcessEnvironment offscreenEnvironment(const QString& appData)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("APPDATA"), appData);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// A data folder whose services and one city ("Tulsa, OK") point at the loopback service.
QString writeDataFolder(const QTemporaryDir& appData, const QString& base)
{
    const QString data = appData.path() + QStringLiteral("/Nimbora/");
    writeFile(data + "settings.ini",
              QStringLiteral("[Services]\r\nForecast=%1\r\nSunMoon=%1\r\nSunSource=form\r\nWeatherApi=%1\r\n"
                             "AreaImages=%1\r\nNationalMap=%1\r\nWebSite=%1\r\n[General]\r\n"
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
    const QString data = writeDataFolder(appData, base);

    const QProcessEnvironment env = offscreenEnvironment(appData.path());
    QProcess first;
    ASSERT_TRUE(startNimbora(first, env));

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
    startNimbora(second, env, {QStringLiteral("/exit")});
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

    // "/exit" ends the program without a close request: the window's place is saved (it is
    // destroyed), the close steps (image page choices, sound switch) do not run.
    const QByteArray settings = readFile(data + "settings.ini");
    EXPECT_TRUE(settings.contains("[Window]")) << settings.toStdString();
    EXPECT_FALSE(settings.contains("[Sat]")) << settings.toStdString();
    EXPECT_FALSE(settings.contains("[Sounds]")) << settings.toStdString();
}

TEST(ProgramRunTest, ExitFromASecondCopyWhileTheFirstRunDialogIsOpen)
{
    // A fresh machine: no city list, so the start-up opens "New Installation Detected" and
    // waits for the user.
    QTemporaryDir appData;
    ASSERT_TRUE(appData.isValid());
    const QString data = appData.path() + QStringLiteral("/Nimbora/");
    writeFile(data + "settings.ini", "[General]\r\nDisableLoadScreen=1\r\n");
    const QProcessEnvironment env = offscreenEnvironment(appData.path());
    QProcess first;
    ASSERT_TRUE(startNimbora(first, env));
    // Time to reach the dialog (it waits there; nothing is written until the user answers).
    Pump(4000);
    ASSERT_EQ(first.state(), QProcess::Running);
    ASSERT_FALSE(QFileInfo::exists(data + "weatherdata.ini"));

    QProcess second;
    startNimbora(second, env, {QStringLiteral("/EXIT")});
    const bool ended = WaitUntil([&] { return first.state() == QProcess::NotRunning; }, 8000);
    if (!ended) {
        first.kill();
        first.waitForFinished(5000);
    }
    EXPECT_TRUE(ended) << "the running copy did not hear \"/exit\" while its first-run dialog was open";
    EXPECT_TRUE(WaitUntil([&] { return second.state() == QProcess::NotRunning; }, 15000));
    EXPECT_EQ(second.exitCode(), 0);
    if (ended) {
        EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(first.exitCode(), 0);
    }
}

// Sends "/exit" from a second copy and waits for the first to end normally.
void exitFromASecondCopy(QProcess& first, const QProcessEnvironment& env)
{
    QProcess second;
    startNimbora(second, env, {QStringLiteral("/exit")});
    EXPECT_TRUE(WaitUntil([&] { return second.state() == QProcess::NotRunning; }, 30000));
    const bool ended = WaitUntil([&] { return first.state() == QProcess::NotRunning; }, 15000);
    if (!ended) {
        first.kill();
        first.waitForFinished(5000);
    }
    EXPECT_TRUE(ended) << "\"/exit\" did not end the running copy";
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
         "Forecast document refused: '<img src=x onerror=alert(1)>' is not a valid latitude"},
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
        const QProcessEnvironment env = offscreenEnvironment(appData.path());
        QProcess first;
        ASSERT_TRUE(startNimbora(first, env));
        EXPECT_TRUE(WaitUntil([&] { return readFile(data + "error.log").contains(c.logged); }, 30000))
            << readFile(data + "error.log").toStdString();
        EXPECT_EQ(first.state(), QProcess::Running) << "the program ended by itself";
        EXPECT_FALSE(readFile(data + "Html/conditions.html").contains("<img src=x"));
        exitFromASecondCopy(first, env);
    }
}

// The program on a desktop with a window manager and a tray host, its services on loopback.
class DesktopRunTest : public ::testing::Test
{
protected:
    virtual PrivateDesktop::TrayHost trayHost() const { return PrivateDesktop::TrayHost::Running; }

    void SetUp() override
    {
        if (!desktop.start(trayHost()))
            GTEST_SKIP() << desktop.why().toStdString();
        ASSERT_TRUE(appData.isValid());
        const QString base = server.baseUrl();
        server.route("/MapClick.php",
                     LoopbackResponse::text(ReadFixture(QStringLiteral("dwml/denver-co-2020-12-30.xml")),
                                            "text/xml; charset=ISO-8859-1"));
        server.route("/cgi-bin/aa_pap.pl", LoopbackResponse::text(kSunReply, "text/html"));
        writeFile(data + "settings.ini",
                  QStringLiteral("[Services]\r\nForecast=%1\r\nSunMoon=%1\r\nSunSource=form\r\nWeatherApi=%"
                                 "1\r\nAreaImages=%1\r\n"
                                 "NationalMap=%1\r\nWebSite=%1\r\n[General]\r\nDisableLoadScreen=1\r\n")
                      .arg(base)
                      .toUtf8());
        writeFile(data + "weatherdata.ini",
                  QStringLiteral("[Forecasts]\r\nTotal=1\r\nLastIdx=0\r\nCIdx=0\r\n[Forecast0]\r\n"
                                 "City=Denver,CO\r\nCityCode=%1/MapClick.php?lat=39.53&lon=-104.91\r\n"
                                 "Site=BOU\r\nSunCity=Denver, CO\r\n")
                      .arg(base)
                      .toUtf8());
    }
    void TearDown() override
    {
        for (QProcess* p : {&program, &other}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = desktop.environment();
        env.insert(QStringLiteral("APPDATA"), appData.path());
        return env;
    }
    // Starts the program and returns its main window's id once it is on screen.
    QString startProgram()
    {
        if (!startNimbora(program, environment()))
            return QString();
        return managedMainWindowAfterWait(30000);
    }
    // A window of the main window's name that the window manager manages, or nothing. The first web
    // view can make the platform window anew under another id, so every window of the name counts.
    QString managedMainWindow(bool visibleOnly) const
    {
        QStringList search = {QStringLiteral("search"), QStringLiteral("--name"),
                              QStringLiteral("by Corvane")};
        if (visibleOnly)
            search.insert(1, QStringLiteral("--onlyvisible"));
        const QStringList managed = desktop.managedWindows();
        const QStringList named =
            desktop.run(QStringLiteral("xdotool"), search).split(u'\n', Qt::SkipEmptyParts);
        for (const QString& each : named)
            if (managed.contains(each))
                return each;
        return QString();
    }
    // What the window manager manages and which windows carry the main window's name, for a failure.
    std::string windowsOnScreen() const
    {
        return ("managed " + desktop.managedWindows().join(u' ') + ", named " +
                desktop.run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                                        QStringLiteral("by Corvane")}))
            .toStdString();
    }
    // The main window once the window manager lists it, or nothing after `timeoutMs`. The first
    // web view can make the platform window anew (another id), so the name is looked up again each
    // time. WaitUntil asks once more after success: a search that times out under load then must
    // not forget the window already found.
    QString managedMainWindowAfterWait(int timeoutMs) const
    {
        QString id;
        WaitUntil(
            [&] {
                if (const QString found = managedMainWindow(true); !found.isEmpty())
                    id = found;
                return !id.isEmpty();
            },
            timeoutMs);
        return id;
    }
    // The program's temperature icon docked in the tray host (the first of its small windows:
    // it is made before the condition icon), once there is one; nothing after `timeoutMs`.
    QString temperatureIcon(qint64 pid, int timeoutMs = 20000) const
    {
        QString icon;
        WaitUntil(
            [&] {
                const QStringList windows =
                    desktop
                        .run(QStringLiteral("xdotool"),
                             {QStringLiteral("search"), QStringLiteral("--pid"), QString::number(pid)})
                        .split(u'\n', Qt::SkipEmptyParts);
                for (const QString& w : windows) {
                    const QString geometry =
                        desktop.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), w});
                    // An icon the host laid out: square, 16 to 64 pixels (22 in trayer's 24-pixel panel).
                    const QRegularExpressionMatch size =
                        QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(geometry);
                    const int side = size.captured(1).toInt();
                    if (size.hasMatch() && side == size.captured(2).toInt() && side >= 16 && side <= 64 &&
                        (icon.isEmpty() || w.toLongLong() < icon.toLongLong()))
                        icon = w;
                }
                return !icon.isEmpty();
            },
            timeoutMs);
        return icon;
    }
    bool exitFromASecondCopy()
    {
        startNimbora(other, environment(), {QStringLiteral("/exit")});
        return WaitUntil([&] { return program.state() == QProcess::NotRunning; }, 20000);
    }
    QString windowState(const QString& id) const
    {
        return desktop.run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("WM_STATE")});
    }

    PrivateDesktop desktop;
    LoopbackHttpServer server;
    QTemporaryDir appData;
    const QString data = appData.path() + QStringLiteral("/Nimbora/");
    QProcess program, other;
};

TEST_F(DesktopRunTest, MinimiseButtonHidesToTheTrayAndTheNextStartIsNormal)
{
    const QString id = startProgram();
    ASSERT_FALSE(id.isEmpty()) << "no main window on screen: " << windowsOnScreen();
    ASSERT_TRUE(WaitUntil([&] { return desktop.managedWindows().contains(id); }, 5000))
        << id.toStdString() << " not in " << desktop.managedWindows().join(u' ').toStdString() << " / "
        << desktop
               .run(QStringLiteral("xdotool"),
                    {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("by Corvane")})
               .toStdString();

    // What the title bar's minimise button does.
    // Only a program whose icons the tray host shows hides to the tray (else it is minimised).
    ASSERT_FALSE(temperatureIcon(program.processId()).isEmpty()) << "the tray host shows no icon of ours";
    desktop.run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), id});
    EXPECT_TRUE(WaitUntil([&] { return !desktop.managedWindows().contains(id); }, 10000))
        << "still a taskbar window: " << windowState(id).toStdString();
    EXPECT_EQ(program.state(), QProcess::Running);

    ASSERT_TRUE(exitFromASecondCopy());
    EXPECT_TRUE(readFile(data + "settings.ini").contains("State=0"))
        << readFile(data + "settings.ini").toStdString();

    // The next start shows a normal window, not an icon in the taskbar.
    const QString next = startProgram();
    ASSERT_FALSE(next.isEmpty()) << "the next start is not on screen";
    EXPECT_TRUE(windowState(next).contains(QLatin1String("Normal"))) << windowState(next).toStdString();
    EXPECT_TRUE(exitFromASecondCopy());
}

TEST_F(DesktopRunTest, AltF4EndsTheProgram)
{
    const QString id = startProgram();
    ASSERT_FALSE(id.isEmpty()) << "no main window on screen: " << windowsOnScreen();
    // The keys go to the focused window: on a busy machine the window manager takes a while.
    const bool focused = WaitUntil(
        [&] {
            desktop.run(QStringLiteral("xdotool"),
                        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
            return desktop.run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).trimmed() ==
                   id;
        },
        15000);
    ASSERT_TRUE(focused) << "the window manager never focused the main window";
    Pump(300);
    // The window manager takes the key and sends a close request; the keys stay down a moment,
    // as a hand holds them.
    desktop.run(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("alt+F4")});
    const bool ended = WaitUntil([&] { return program.state() == QProcess::NotRunning; }, 10000);
    desktop.run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("alt+F4")});
    ASSERT_TRUE(ended) << "Alt+F4 hid the window to the tray instead of ending the program";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // It ended as "&Exit Program" ends it: the close steps ran.
    EXPECT_TRUE(readFile(data + "settings.ini").contains("[Sat]"));
}

// The program and its browser processes, from /proc.
QList<qint64> ProcessTree(qint64 root)
{
    QList<qint64> all{root};
    for (qsizetype i = 0; i < all.size(); ++i) {
        for (const QFileInfo& task : QDir(QStringLiteral("/proc/%1/task").arg(all[i]))
                                         .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile children(task.filePath() + QStringLiteral("/children"));
            if (!children.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& pid : children.readAll().simplified().split(' '))
                if (!pid.isEmpty())
                    all.append(pid.toLongLong());
        }
    }
    return all;
}

TEST_F(DesktopRunTest, PagesAreDrawnWithoutAGlDriver)
{
    const QString id = startProgram();
    ASSERT_FALSE(id.isEmpty()) << "no main window on screen: " << windowsOnScreen();
    // The conditions page is shown once the browser engine has started its helper processes.
    ASSERT_TRUE(WaitUntil([&] { return ProcessTree(program.processId()).size() > 1; }, 20000));
    Pump(1000);
    for (const qint64 pid : ProcessTree(program.processId())) {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
        if (!maps.open(QIODevice::ReadOnly))
            continue;
        const QByteArray mapped = maps.readAll();
        for (const char* driver : {"_dri.so", "libLLVM", "libGLX_mesa", "libEGL_mesa"})
            EXPECT_FALSE(mapped.contains(driver)) << "process " << pid << " loaded " << driver;
    }
    EXPECT_TRUE(exitFromASecondCopy());
}

// The command lines of processes, for a failure message.
QString commandLines(const QList<qint64>& pids)
{
    QStringList lines;
    for (const qint64 pid : pids)
        lines.append(
            QString::fromLocal8Bit(readFile(QStringLiteral("/proc/%1/cmdline").arg(pid)).replace('\0', ' ')));
    return lines.join(QStringLiteral(" | "));
}

// Closed to the tray, the resident gives the browser engine back by starting anew in place (the
// same process, its helper processes gone) with its weather, without downloading it again, and
// the new image answers second copies as the old one did.
TEST_F(DesktopRunTest, TheBrowserEngineGoesOnceTheWindowIsInTheTray)
{
    QByteArray settings = readFile(data + "settings.ini");
    settings.replace("DisableLoadScreen=1\r\n", "DisableLoadScreen=1\r\nReleaseEngineAfter=2\r\n");
    writeFile(data + "settings.ini", settings);
    const QString id = startProgram();
    ASSERT_FALSE(id.isEmpty()) << "no main window on screen: " << windowsOnScreen();
    const qint64 pid = program.processId();
    ASSERT_TRUE(WaitUntil([&] { return ProcessTree(pid).size() > 1; }, 20000)) << "the page was never shown";
    const qsizetype downloads = server.requestsTo(QStringLiteral("/MapClick.php")).size();
    ASSERT_GT(downloads, 0);

    // Only a program whose icons the tray host shows hides to the tray (else it is minimised).
    ASSERT_FALSE(temperatureIcon(pid).isEmpty()) << "the tray host shows no icon of ours";
    desktop.run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), id});
    ASSERT_TRUE(
        WaitUntil([&] { return readFile(data + "error.log").contains("Browser engine released"); }, 30000))
        << readFile(data + "error.log").toStdString();
    EXPECT_TRUE(WaitUntil([&] { return ProcessTree(pid).size() == 1; }, 15000))
        << "still running: " << commandLines(ProcessTree(pid).mid(1)).toStdString();
    ASSERT_EQ(program.state(), QProcess::Running);
    EXPECT_EQ(program.processId(), pid);
    EXPECT_TRUE(WaitUntil([&] { return !QFile::exists(data + "Temp/resume.json"); }, 10000))
        << "the new image never took its state";
    Pump(2000);
    EXPECT_EQ(server.requestsTo(QStringLiteral("/MapClick.php")).size(), downloads)
        << "the new image downloaded the forecast again";
    EXPECT_EQ(ProcessTree(pid).size(), 1) << "the new image started the browser engine in the tray";

    // A click on the temperature icon (the first of the program's small windows, the icon made
    // first) brings the window back with its page.
    const QString icon = temperatureIcon(pid);
    ASSERT_FALSE(icon.isEmpty()) << "no tray icon of the new image";
    desktop.run(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QStringLiteral("--window"), icon, QStringLiteral("8"),
                 QStringLiteral("8"), QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_FALSE(managedMainWindowAfterWait(20000).isEmpty())
        << "the tray click brought no window: " << windowsOnScreen();
    EXPECT_TRUE(WaitUntil([&] { return ProcessTree(pid).size() > 1; }, 20000)) << "no page shown";
    EXPECT_EQ(server.requestsTo(QStringLiteral("/MapClick.php")).size(), downloads);

    ASSERT_TRUE(exitFromASecondCopy()) << "the new image does not answer second copies";
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(readFile(data + "error.log").contains("Browser engine kept"));
}

} // namespace

// GNOME without the AppIndicator extension: no tray host at all.
class NoTrayDesktopRunTest : public DesktopRunTest
{
protected:
    PrivateDesktop::TrayHost trayHost() const override { return PrivateDesktop::TrayHost::None; }
};

TEST_F(NoTrayDesktopRunTest, HiddenStartIsMinimisedAndTheUserIsToldOnce)
{
    QFile settings(data + "settings.ini");
    ASSERT_TRUE(settings.open(QIODevice::Append));
    settings.write("[WindowState]\r\nStartHidden=1\r\n");
    settings.close();
    ASSERT_TRUE(startNimbora(program, environment()));

    // Hidden with no tray would leave no way back: the window waits in the taskbar instead.
    QString id;
    const bool listed = WaitUntil(
        [&] {
            if (const QString found = managedMainWindow(false); !found.isEmpty())
                id = found;
            return !id.isEmpty();
        },
        30000);
    ASSERT_TRUE(listed) << "the main window is not in the taskbar";
    EXPECT_TRUE(WaitUntil([&] { return windowState(id).contains(QLatin1String("Iconic")); }, 15000))
        << windowState(id).toStdString();

    // Back from the taskbar, it stays a normal window with its page. The page's web view can
    // make the platform window anew (another id), so every window of that name is asked.
    const auto normalWindowShown = [&] {
        const QStringList ids =
            desktop
                .run(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("by Corvane")})
                .split(u'\n', Qt::SkipEmptyParts);
        return std::any_of(ids.begin(), ids.end(), [&](const QString& each) {
            return windowState(each).contains(QLatin1String("Normal"));
        });
    };
    desktop.run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), id});
    EXPECT_TRUE(WaitUntil(normalWindowShown, 15000)) << windowState(id).toStdString();
    Pump(1500);
    EXPECT_TRUE(WaitUntil(normalWindowShown, 10000))
        << "minimised again after it was restored: "
        << desktop
               .run(QStringLiteral("sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral("for w in $(xdotool search --name 'by Corvane'); do "
                                    "echo $w; xprop -id $w WM_STATE _NET_WM_STATE; done")})
               .toStdString();

    const QString notice = QStringLiteral("No system tray: the temperature cannot be shown in the panel");
    EXPECT_TRUE(WaitUntil([&] { return readFile(data + "error.log").contains(notice.toUtf8()); }, 10000));
    ASSERT_TRUE(exitFromASecondCopy());
    EXPECT_EQ(QString::fromUtf8(readFile(data + "error.log")).count(notice), 1);
}
