// Not a check: with NIMBORA_SCREENSHOT_DIR set (scripts/settings-screenshots.sh) it shows the
// settings dialog's Wallpaper page with the wallpaper logic installed, after "Preview" and after
// "&Set as Wallpaper", and saves a picture of each for a person to look at. Skipped otherwise.
#include "wallpaper/RecordingCommandRunner.h"

#include "images/UserImageList.h"
#include "settings_dialog/DialogTestSupport.h"
#include "settings_dialog/TSettingsFrm.h"
#include "support/LoopbackHttpServer.h"
#include "support/Wait.h"
#include "wallpaper/WallpaperController.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>

namespace {

// An 800 x 600 diagonal gradient with a yellow ellipse, encoded as JPEG in memory. This gives the
// preview a picture a person can recognise.
QByteArray radarJpeg()
{
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 800, 600);
    sky.setColorAt(0, QColor(30, 60, 120));
    sky.setColorAt(1, QColor(40, 140, 80));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(230, 200, 40));
    painter.drawEllipse(QPoint(420, 280), 150, 90);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace

TEST(WallpaperPageScreenshots, PreviewAndSet)
{
    const QString folder = qEnvironmentVariable("NIMBORA_SCREENSHOT_DIR");
    // Without a folder to save into, the test does nothing.
    if (folder.isEmpty())
        GTEST_SKIP() << "NIMBORA_SCREENSHOT_DIR is not set";
    QDir().mkpath(folder);
    DialogEnvironment env;
    LoopbackHttpServer server;
    // The bytes are served as image/jpeg under a .jpg name, so the download is treated as a JPEG.
    server.route(QStringLiteral("/radar.jpg"), LoopbackResponse::text(radarJpeg(), "image/jpeg"));
    UserImageList images;
    ASSERT_TRUE(images.load());
    ASSERT_TRUE(
        images.add(QStringLiteral("Southern Plains Radar"), server.url(QStringLiteral("/radar.jpg")), false));
    RecordingTargets targets;
    targets.images = images.sortedNames();

    TSettingsFrm dialog(&targets);
    RecordingSetter desktop;
    // A RecordingSetter and an empty problem, so "Set as Wallpaper" changes no real desktop.
    WallpaperController wallpaper(&desktop, QString());
    wallpaper.setPage(&dialog);
    // The page and the controller are wired both ways: the controller drives the page, and the
    // page's buttons call the controller.
    dialog.setWallpaperActions(&wallpaper);
    dialog.ShowSettings();
    dialog.show();
    // The page is found by its name in EntryNames, so the test does not depend on the page's
    // position.
    dialog.SelectSettingsPage(int(TSettingsFrm::EntryNames().indexOf(QStringLiteral("Wallpaper"))));
    Pump(800);
    // The scale goes into the file name, so runs at different QT_SCALE_FACTOR values write
    // separate pictures.
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    // Pumps events for 300 ms so the last change is painted, then has import capture just this
    // dialog's window by its id.
    const auto grab = [&](const QString& name) {
        Pump(300);
        const QString file = QStringLiteral("%1/wallpaper-%2-%3x.png").arg(folder, name, scale);
        EXPECT_EQ(QProcess::execute(QStringLiteral("import"),
                                    {QStringLiteral("-window"), QString::number(dialog.winId()), file}),
                  0);
    };
    grab(QStringLiteral("shown"));
    dialog.selectWallpaperImage(QStringLiteral("Southern Plains Radar"));
    wallpaper.preview(dialog);
    grab(QStringLiteral("preview"));
    wallpaper.setAsWallpaper(dialog);
    grab(QStringLiteral("set"));
    dialog.CloseSettings();
    // wallpaper is declared after dialog and so is destroyed first. Clearing the actions keeps the
    // dialog from holding a pointer to the destroyed controller.
    dialog.setWallpaperActions(nullptr);
}
