// nimbora-cli wallpaper run as the built program: once with a stand-in gsettings that records
// its arguments (GNOME), once for real on a private X display whose root window is read back.
#include "base/AppGlobals.h"
#include "images/UserImageList.h"
#include "support/CliRunner.h"
#include "support/LoopbackHttpServer.h"
#include "support/PrivateDesktop.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <xcb/xcb.h>

namespace {

class CliWallpaperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Four coloured quarters, so that a stretched or tiled picture can be told apart on the screen.
        server.route(QStringLiteral("/quarters.gif"),
                     LoopbackResponse::file(TestDataPath("wallpaper/quarters.gif")));
        ASSERT_TRUE(appData.isValid());
        // The child's data folder, written through this process's own data folder helpers.
        AppGlobals::SetDataFolder(appData.path() + QStringLiteral("/Nimbora/"));
        UserImageList images;
        ASSERT_TRUE(images.load());
        ASSERT_TRUE(
            images.add(QStringLiteral("Quarters"), server.url(QStringLiteral("/quarters.gif")), false));
    }
    void TearDown() override { AppGlobals::SetDataFolder(previous); }

    QString previous = AppGlobals::DataFolder();
    // A blank in the data folder's path: every tool must get the picture's path as one argument.
    QTemporaryDir appData{QDir::tempPath() + QStringLiteral("/nimbora wallpaper-XXXXXX")};
    LoopbackHttpServer server;
};

} // namespace

TEST_F(CliWallpaperTest, GnomeGetsThePictureThroughGsettingsWithWholeArguments)
{
    QTemporaryDir bin;
    const QString log = bin.filePath(QStringLiteral("calls.jsonl"));
    QFile fake(bin.filePath(QStringLiteral("gsettings")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("#!/usr/bin/python3\nimport json, os, sys\n"
               "with open(os.environ['FAKE_GSETTINGS_LOG'], 'a') as f:\n"
               "    f.write(json.dumps(sys.argv[1:]) + '\\n')\n"
               "if sys.argv[1] == 'get':\n"
               "    print(\"'file:///home/u/My%20Pictures/beach.jpg'\")\n");
    fake.close();
    fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment env = CliEnvironment(appData.path());
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("ubuntu:GNOME"));
    env.insert(QStringLiteral("PATH"), bin.path() + u':' + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("FAKE_GSETTINGS_LOG"), log);

    const CliRun show = RunCli({QStringLiteral("wallpaper"), QStringLiteral("show")}, env);
    ASSERT_EQ(show.exitCode, 0) << show.err.toStdString();
    const QJsonObject shown = QJsonDocument::fromJson(show.out).object();
    EXPECT_EQ(shown.value(QStringLiteral("setter")).toString(), QStringLiteral("GNOME (gsettings)"));
    EXPECT_EQ(shown.value(QStringLiteral("current")).toString(),
              QStringLiteral("/home/u/My Pictures/beach.jpg"));

    QFile::remove(log);
    const CliRun set =
        RunCli({QStringLiteral("wallpaper"), QStringLiteral("set"), QStringLiteral("Quarters")}, env);
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    const QString picture = QString::fromUtf8(set.out).trimmed();
    EXPECT_TRUE(picture.startsWith(appData.path() + QStringLiteral("/Nimbora/Temp/Wallpaper-")))
        << set.out.toStdString();
    EXPECT_TRUE(QImage(picture).size() == QSize(640, 480));

    QFile calls(log);
    ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
    QList<QStringList> got;
    for (const QByteArray& line : calls.readAll().split('\n')) {
        if (!line.isEmpty())
            got << QJsonDocument::fromJson(line).toVariant().toStringList();
    }
    const QString uri = QUrl::fromLocalFile(picture).toString(QUrl::FullyEncoded);
    const QString schema = QStringLiteral("org.gnome.desktop.background");
    EXPECT_EQ(got, (QList<QStringList>{{"set", schema, "picture-options", "stretched"},
                                       {"set", schema, "picture-uri", uri},
                                       {"set", schema, "picture-uri-dark", uri}}));
}

TEST_F(CliWallpaperTest, PlainX11PaintsTheRootWindow)
{
    PrivateDesktop desktop;
    if (!desktop.start())
        GTEST_SKIP() << desktop.why().toStdString();
    // An X server resets (root window properties and background gone) when its last client
    // leaves; a desktop always has one, and so does this test while it looks.
    xcb_connection_t* keeper = xcb_connect(desktop.display().toUtf8().constData(), nullptr);
    const auto keep = qScopeGuard([keeper] { xcb_disconnect(keeper); });
    QProcessEnvironment env = desktop.environment();
    env.insert(QStringLiteral("APPDATA"), appData.path());
    env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const bool ownPainter = QStandardPaths::findExecutable(QStringLiteral("feh")).isEmpty() &&
                            QStandardPaths::findExecutable(QStringLiteral("xwallpaper")).isEmpty();

    const CliRun show = RunCli({QStringLiteral("wallpaper"), QStringLiteral("show")}, env);
    ASSERT_EQ(show.exitCode, 0) << show.err.toStdString();
    if (ownPainter) {
        EXPECT_EQ(QJsonDocument::fromJson(show.out).object().value(QStringLiteral("setter")).toString(),
                  QStringLiteral("X11 (root window)"));
    }

    const QString shot = appData.filePath(QStringLiteral("root.png"));
    // The screen as the root window shows it; a busy machine may paint a moment later, so it
    // is read again (for up to 5 s) until the pixel at (100, 100) has the colour expected there.
    const auto rootPicture = [&](QRgb expectedAt100) {
        QImage picture;
        for (int attempt = 0; attempt < 10; ++attempt) {
            QFile::remove(shot);
            desktop.run(QStringLiteral("/usr/bin/import"),
                        {QStringLiteral("-window"), QStringLiteral("root"), shot});
            picture = QImage(shot).convertToFormat(QImage::Format_RGB32);
            if (!picture.isNull() && picture.pixel(100, 100) == expectedAt100)
                break;
            desktop.run(QStringLiteral("sleep"), {QStringLiteral("0.5")});
        }
        return picture;
    };

    // Stretched over the 1280 x 1024 screen: each quarter fills a quarter of the screen.
    const CliRun stretched =
        RunCli({QStringLiteral("wallpaper"), QStringLiteral("set"), QStringLiteral("Quarters")}, env);
    ASSERT_EQ(stretched.exitCode, 0) << stretched.err.toStdString();
    // The root pixmap is announced as the desktop's wallpaper for other programs.
    EXPECT_TRUE(
        desktop.run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_XROOTPMAP_ID")})
            .contains(QLatin1String("pixmap id")));
    QImage root = rootPicture(QColor(Qt::red).rgb());
    ASSERT_EQ(root.size(), QSize(1280, 1024));
    EXPECT_EQ(root.pixel(320, 300), QColor(Qt::red).rgb());
    EXPECT_EQ(root.pixel(960, 300), QColor(Qt::green).rgb());
    EXPECT_EQ(root.pixel(320, 800), QColor(Qt::blue).rgb());
    EXPECT_EQ(root.pixel(960, 800), QColor(Qt::yellow).rgb());

    // Tiled, then refreshed with the download time: the picture repeats at its own size and
    // carries grey text in its lower right corner.
    ASSERT_EQ(RunCli({"wallpaper", "set", "Quarters", "--tile"}, env).exitCode, 0);
    const CliRun refreshed = RunCli({QStringLiteral("wallpaper"), QStringLiteral("refresh")}, env);
    ASSERT_EQ(refreshed.exitCode, 0) << refreshed.err.toStdString();
    root = rootPicture(QColor(Qt::red).rgb());
    EXPECT_EQ(root.pixel(100, 100), QColor(Qt::red).rgb());
    EXPECT_EQ(root.pixel(640 + 100, 100), QColor(Qt::red).rgb());
    EXPECT_EQ(root.pixel(100, 480 + 100), QColor(Qt::red).rgb());
    int grey = 0;
    for (int y = 460; y < 480; ++y)
        for (int x = 400; x < 640; ++x)
            grey += root.pixel(x, y) == qRgb(128, 128, 128);
    EXPECT_GT(grey, 50);
}
