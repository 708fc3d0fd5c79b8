// Nimbora on a real Wayland desktop, native (QT_QPA_PLATFORM=wayland): sway with waybar's
// StatusNotifierItem tray and mako for notices, everything run as an unprivileged user. What a
// user of such a desktop meets: the tray items, their tooltip, the temperature on a dark or a
// light bar, the popup on a middle click, the desklet, the alert notice, and the window coming
// back from the tray after the browser engine was given back.
#include "support/WaylandDesktop.h"
#include "base/AppGlobals.h"
#include "images/UserImageList.h"
#include "support/CliRunner.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestDataFolder.h"
#include "support/Wait.h"

#include <cmath>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

namespace {

const QByteArray kHazardPage =
    "<html><body><pre>...HAZARDOUS WEATHER OUTLOOK...\n\nHazardous Weather Outlook\n"
    "National Weather Service Tulsa OK\n355 PM CST Mon Nov 9 2020\n\n"
    "Scattered thunderstorms are expected this evening.\n\n$$\n</pre></body></html>";

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WCAG contrast of two sRGB colours.
double luminance(int r, int g, int b)
{
    auto channel = [](int c) {
        const double s = c / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

double contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

struct Pixmap
{
    int width = 0;
    int height = 0;
    QByteArray argb; // ARGB32 in network byte order, as StatusNotifierItem carries it
};

// The largest of the item's pixmaps, from gdbus's text of a(iiay).
Pixmap largestPixmap(const QString& reply)
{
    Pixmap best;
    static const QRegularExpression entry(QStringLiteral("\\((\\d+), (\\d+), \\[([^\\]]*)\\]\\)"));
    for (const auto& match : entry.globalMatch(reply)) {
        Pixmap p{match.captured(1).toInt(), match.captured(2).toInt(), {}};
        for (const QString& byte : match.captured(3).split(QLatin1Char(','), Qt::SkipEmptyParts))
            p.argb.append(char(byte.trimmed().remove(QStringLiteral("byte ")).toUInt(nullptr, 0)));
        if (p.argb.size() == p.width * p.height * 4 && p.width > best.width)
            best = p;
    }
    return best;
}

// The share of the drawn pixels (alpha > 0) that stand out from a panel at 3:1 or more, the
// pixmap laid over the panel as the tray host lays it.
double shareStandingOut(const Pixmap& pixmap, int panelR, int panelG, int panelB)
{
    const double panel = luminance(panelR, panelG, panelB);
    int drawn = 0;
    int standing = 0;
    for (int i = 0; i + 3 < pixmap.argb.size(); i += 4) {
        const int a = uchar(pixmap.argb[i]);
        if (a == 0)
            continue;
        ++drawn;
        auto over = [a](int c, int p) { return (c * a + p * (255 - a)) / 255; };
        const double pixel =
            luminance(over(uchar(pixmap.argb[i + 1]), panelR), over(uchar(pixmap.argb[i + 2]), panelG),
                      over(uchar(pixmap.argb[i + 3]), panelB));
        if (contrast(pixel, panel) >= 3.0)
            ++standing;
    }
    return drawn ? double(standing) / drawn : 0.0;
}

class WaylandDesktopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!desktop.start())
            GTEST_SKIP() << "no Wayland desktop here: " << desktop.why().toStdString();
        // The desktop's user runs the built programs: a build folder only root may enter cannot do.
        if (desktop.run(QStringLiteral("sh"),
                        {QStringLiteral("-c"), QStringLiteral("test -x \"$0\" && echo yes"),
                         NimboraProgramPath()}) != QLatin1String("yes"))
            GTEST_SKIP() << "the desktop's user cannot run " << NimboraProgramPath().toStdString()
                         << " (the build folder is closed to other users)";
        serveForecast(QStringLiteral("dwml/tulsa-ok-2020-11-09-afternoon-13periods-hazard.xml"));
        server.route("/showsigwx.php", LoopbackResponse::text(kHazardPage, "text/html"));
    }

    // The forecast document the service answers with; its hazard link points at the service.
    void serveForecast(const QString& fixture)
    {
        QByteArray dwml = ReadFixture(fixture);
        ASSERT_FALSE(dwml.isEmpty());
        dwml.replace("http://forecast.weather.gov/showsigwx.php",
                     (server.baseUrl() + QStringLiteral("/showsigwx.php")).toUtf8());
        server.route("/MapClick.php", LoopbackResponse::text(dwml, "text/xml; charset=ISO-8859-1"));
    }

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.terminate();
            if (!program.waitForFinished(5000))
                program.kill();
            program.waitForFinished(3000);
        }
    }

    // Starts Nimbora on the desktop with one city served by the loopback service.
    void startNimbora(const QByteArray& extraSettings = {})
    {
        appData = desktop.makeFolder(QStringLiteral("appdata"));
        ASSERT_FALSE(appData.isEmpty());
        data = appData + QStringLiteral("/Nimbora/");
        const QString base = server.baseUrl();
        writeFile(data + "settings.ini",
                  QStringLiteral("[Services]\r\nForecast=%1\r\nSunSource=computed\r\nWeatherApi=%1\r\n"
                                 "AreaImages=%1\r\nNationalMap=%1\r\nWebSite=%1\r\n[General]\r\n"
                                 "DisableLoadScreen=1\r\n")
                          .arg(base)
                          .toUtf8() +
                      extraSettings);
        writeFile(data + "weatherdata.ini",
                  QStringLiteral(
                      "[Forecasts]\r\nTotal=1\r\nLastIdx=0\r\nCIdx=0\r\n[Forecast0]\r\nCity=Tulsa, OK\r\n"
                      "CityCode=%1/MapClick.php?lat=36.19&lon=-95.94\r\nSite=TSA\r\nSunCity=Tulsa, OK\r\n")
                      .arg(base)
                      .toUtf8());
        ASSERT_TRUE(desktop.handOver(appData));
        QProcessEnvironment env = desktop.environment();
        env.insert(QStringLiteral("APPDATA"), appData);
        ASSERT_TRUE(desktop.startProgram(program, NimboraProgramPath(), {}, env,
                                         desktop.logFile(QStringLiteral("nimbora.log"))));
        ASSERT_TRUE(WaitUntil(
            [&] { return trayItems().size() == 2 || program.state() == QProcess::NotRunning; }, 30000))
            << "the two tray items did not register; program log:\n"
            << desktop.log(QStringLiteral("nimbora.log")).toStdString();
    }

    QStringList trayItems() const
    {
        QStringList ours;
        for (const QString& item : desktop.trayItems())
            if (itemProperty(item, QStringLiteral("Id")).contains(QLatin1String("Nimbora")))
                ours << item;
        return ours;
    }

    QString itemProperty(const QString& item, const QString& property) const
    {
        const int slash = int(item.indexOf(QLatin1Char('/')));
        const QString service = slash < 0 ? item : item.left(slash);
        const QString path = slash < 0 ? QStringLiteral("/StatusNotifierItem") : item.mid(slash);
        return desktop.busProperty(service, path, QStringLiteral("org.kde.StatusNotifierItem"), property);
    }

    void callItem(const QString& item, const QString& method)
    {
        const int slash = int(item.indexOf(QLatin1Char('/')));
        desktop.busCall(item.left(slash), item.mid(slash),
                        QStringLiteral("org.kde.StatusNotifierItem.") + method,
                        {QStringLiteral("0"), QStringLiteral("0")});
    }

    // The item that shows the temperature: its tooltip names the city (the other one's tells
    // the condition). Empty until the weather is there.
    QString temperatureItem() const
    {
        for (const QString& item : trayItems())
            if (itemProperty(item, QStringLiteral("ToolTip")).contains(QLatin1String("Tulsa, OK")))
                return item;
        return QString();
    }

    // Windows of the desktop (sway's tree) as JSON.
    QJsonObject tree() const
    {
        return QJsonDocument::fromJson(
                   desktop
                       .run(QStringLiteral("swaymsg"),
                            {QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_tree")})
                       .toUtf8())
            .object();
    }

    WaylandDesktop desktop;
    LoopbackHttpServer server;
    QProcess program;
    QString appData;
    QString data;
};

// Every window of sway's tree whose title or app id contains `name`, with whether it floats.
void findWindows(const QJsonObject& node, bool floating, QList<QPair<QString, bool>>& found)
{
    const QString name = node.value(QStringLiteral("name")).toString();
    if (node.value(QStringLiteral("pid")).toInt() > 0)
        found << qMakePair(name, floating);
    for (const QJsonValue& child : node.value(QStringLiteral("nodes")).toArray())
        findWindows(child.toObject(), floating, found);
    for (const QJsonValue& child : node.value(QStringLiteral("floating_nodes")).toArray())
        findWindows(child.toObject(), true, found);
}

} // namespace

TEST_F(WaylandDesktopTest, TrayItemsNameTheCityAndTheTemperatureReadsOnDarkAndLightBars)
{
    ASSERT_NO_FATAL_FAILURE(startNimbora());
    // A tooltip naming the city appears once the first update brought the weather.
    ASSERT_TRUE(WaitUntil([&] { return !temperatureItem().isEmpty(); }, 30000))
        << "no tray item's tooltip names the city";
    const QString temperature = temperatureItem();

    const QString pixmaps = itemProperty(temperature, QStringLiteral("IconPixmap"));
    const Pixmap icon = largestPixmap(pixmaps);
    ASSERT_GT(icon.width, 0) << "the temperature item carries no picture: "
                             << pixmaps.left(300).toStdString();
    EXPECT_GE(shareStandingOut(icon, 0x2b, 0x30, 0x3b), 0.25) << "on a dark bar (#2b303b)";
    EXPECT_GE(shareStandingOut(icon, 0xf2, 0xf2, 0xf2), 0.25) << "on a light bar (#f2f2f2)";
    desktop.run(QStringLiteral("grim"), {desktop.logFile(QStringLiteral("tray.png"))});
}

TEST_F(WaylandDesktopTest, AMiddleClickShowsThePopupAndTheDeskletFloats)
{
    ASSERT_NO_FATAL_FAILURE(startNimbora("[Desklets]\r\nUseMainDesklet=1\r\n"));
    // The tray's once-a-second tick publishes the tooltip that tells the temperature item.
    ASSERT_TRUE(WaitUntil([&] { return !temperatureItem().isEmpty(); }, 30000));
    // The program's windows but the main window: the desklet, and the popup once shown.
    const auto smallWindows = [&] {
        QList<QPair<QString, bool>> found;
        findWindows(tree(), false, found);
        QList<QPair<QString, bool>> small;
        for (const auto& window : found)
            if (!window.first.startsWith(QLatin1String("Nimbora v")))
                small << window;
        return small;
    };
    // The desklet is a small picture on the desktop: floating, never tiled beside the main window.
    ASSERT_TRUE(WaitUntil([&] { return smallWindows().size() == 1; }, 10000)) << "no desklet";
    EXPECT_TRUE(smallWindows().first().second) << "the desklet is tiled";

    callItem(temperatureItem(), QStringLiteral("SecondaryActivate"));
    EXPECT_TRUE(WaitUntil([&] { return smallWindows().size() == 2; }, 10000))
        << "no popup after a middle click";
    for (const auto& window : smallWindows())
        EXPECT_TRUE(window.second) << "tiled: " << window.first.toStdString();
    desktop.run(QStringLiteral("grim"), {desktop.logFile(QStringLiteral("popup.png"))});
    // A second middle click puts it away.
    callItem(temperatureItem(), QStringLiteral("SecondaryActivate"));
    EXPECT_TRUE(WaitUntil([&] { return smallWindows().size() == 1; }, 10000));
}

TEST_F(WaylandDesktopTest, TheAlertNoticeArrives)
{
    ASSERT_NO_FATAL_FAILURE(startNimbora());
    const auto notices = [&] { return desktop.run(QStringLiteral("makoctl"), {QStringLiteral("list")}); };
    ASSERT_TRUE(
        WaitUntil([&] { return notices().contains(QLatin1String("Hazardous Weather Outlook")); }, 30000))
        << notices().toStdString();
}

TEST_F(WaylandDesktopTest, TheWindowComesBackFromTheTrayAfterTheEngineWasReleased)
{
    // An alert in force keeps the engine: a forecast without one.
    serveForecast(QStringLiteral("dwml/denver-co-2020-12-30.xml"));
    ASSERT_NO_FATAL_FAILURE(startNimbora("ReleaseEngineAfter=2\r\n"));
    ASSERT_TRUE(WaitUntil([&] { return !temperatureItem().isEmpty(); }, 30000));
    const auto mainWindows = [&] {
        QList<QPair<QString, bool>> found;
        findWindows(tree(), false, found);
        QStringList names;
        for (const auto& window : found)
            if (window.first.startsWith(QLatin1String("Nimbora v")))
                names << window.first;
        return names;
    };
    // The window opens at start; closing it hides it to the tray.
    ASSERT_TRUE(WaitUntil([&] { return !mainWindows().isEmpty(); }, 15000)) << "the window did not open";
    desktop.run(QStringLiteral("swaymsg"),
                {QStringLiteral("[title=\"^Nimbora v\"]"), QStringLiteral("kill")});
    ASSERT_TRUE(WaitUntil([&] { return mainWindows().isEmpty(); }, 10000))
        << "the window did not go to the tray";
    ASSERT_TRUE(
        WaitUntil([&] { return readFile(data + "error.log").contains("Browser engine released"); }, 30000))
        << readFile(data + "error.log").toStdString();
    // The program starts anew in place: its tray items register again.
    ASSERT_TRUE(WaitUntil([&] { return !temperatureItem().isEmpty(); }, 15000))
        << "the tray items did not come back: " << [&] {
               QStringList tips;
               for (const QString& item : trayItems())
                   tips << itemProperty(item, QStringLiteral("ToolTip"));
               return tips.join(QLatin1Char('|')).toStdString();
           }();

    callItem(temperatureItem(), QStringLiteral("Activate"));
    EXPECT_TRUE(WaitUntil([&] { return !mainWindows().isEmpty(); }, 15000))
        << "the window did not come back after the engine was released";
    desktop.run(QStringLiteral("grim"), {desktop.logFile(QStringLiteral("window.png"))});
}

TEST_F(WaylandDesktopTest, TheWallpaperIsSetWithSwaybg)
{
    // Four coloured quarters, so that the stretched picture can be recognised on the screen.
    server.route(QStringLiteral("/quarters.gif"),
                 LoopbackResponse::file(TestDataPath("wallpaper/quarters.gif")));
    appData = desktop.makeFolder(QStringLiteral("appdata"));
    const QString previous = AppGlobals::DataFolder();
    AppGlobals::SetDataFolder(appData + QStringLiteral("/Nimbora/"));
    UserImageList images;
    ASSERT_TRUE(images.load());
    ASSERT_TRUE(images.add(QStringLiteral("Quarters"), server.url(QStringLiteral("/quarters.gif")), false));
    AppGlobals::SetDataFolder(previous);
    ASSERT_TRUE(desktop.handOver(appData));

    QProcess cli;
    QProcessEnvironment env = desktop.environment();
    env.insert(QStringLiteral("APPDATA"), appData);
    ASSERT_TRUE(
        desktop.startProgram(cli, CliProgramPath(),
                             {QStringLiteral("wallpaper"), QStringLiteral("set"), QStringLiteral("Quarters")},
                             env, desktop.logFile(QStringLiteral("cli.log"))));
    ASSERT_TRUE(WaitUntil([&] { return cli.state() == QProcess::NotRunning; }, 30000));
    ASSERT_EQ(cli.exitCode(), 0) << desktop.log(QStringLiteral("cli.log")).toStdString();

    const QString shot = desktop.logFile(QStringLiteral("wallpaper.png"));
    QImage screen;
    const bool shown = WaitUntil(
        [&] {
            desktop.run(QStringLiteral("grim"), {shot});
            screen = QImage(shot).convertToFormat(QImage::Format_RGB32);
            return !screen.isNull() && screen.pixel(320, 300) == QColor(Qt::red).rgb();
        },
        10000);
    ASSERT_TRUE(shown) << "the picture did not become the wallpaper";
    EXPECT_EQ(screen.pixel(960, 300), QColor(Qt::green).rgb());
    EXPECT_EQ(screen.pixel(320, 600), QColor(Qt::blue).rgb());
    EXPECT_EQ(screen.pixel(960, 600), QColor(Qt::yellow).rgb());
}
