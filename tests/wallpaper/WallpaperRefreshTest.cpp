// The wallpaper's refresh and the Wallpaper page's buttons against a loopback picture server,
// a recording desktop and a recording page, in a temporary data folder.
#include "wallpaper/RecordingCommandRunner.h"

#include "base/ErrorLog.h"
#include "config/Settings.h"
#include "images/UserImageList.h"
#include "support/LoopbackHttpServer.h"
#include "support/StatusLineRecorder.h"
#include "support/TestDataFolder.h"
#include "wallpaper/WallpaperController.h"
#include "wallpaper/WallpaperFiles.h"

#include <gtest/gtest.h>
#include <optional>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

namespace {

// The Wallpaper page as the dialog would show it, recorded.
class RecordingPage : public IWallpaperPageView
{
public:
    // What the controller reads back from the page, in place of the real form's fields.
    Choices choices;
    QString selected;
    QString preview;
    QStringList statuses;
    std::optional<bool> useChecked;
    // Every percentage sent, in order, so a test can check the first and the last.
    QList<int> progress;

    Choices wallpaperChoices() const override { return choices; }
    void selectWallpaperImage(const QString& name) override { selected = name; }
    void setUseWallpaperChecked(bool checked) override { useChecked = checked; }
    void showWallpaperPreview(const QString& file) override { preview = file; }
    void setWallpaperProgress(int percent) override { progress << percent; }
    void setWallpaperStatus(const QString& text) override { statuses << text; }
    void setWallpaperBusy(bool busy) override { busyStates << busy; }
    // Each question is recorded, and the answer is whatever plainAnswer holds at that moment.
    bool confirmPlainWallpaper(const QString& question) override
    {
        questions << question;
        return plainAnswer;
    }
    QList<bool> busyStates;
    QStringList questions;
    bool plainAnswer = false;
    // The latest status text, or empty if none was ever sent.
    QString status() const { return statuses.isEmpty() ? QString() : statuses.last(); }
};

// A 400 x 300 picture in one colour, encoded in the given format. A single colour makes any pixel
// identify which route was served.
QByteArray pictureBytes(const char* format, QColor colour)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Looks for the exact 128 grey in the bottom 15 rows and the rightmost 200 columns, where the
// branding text is drawn. The image must be at least 200 x 15 pixels.
bool hasGreyText(const QImage& image)
{
    for (int y = image.height() - 15; y < image.height(); ++y) {
        for (int x = image.width() - 200; x < image.width(); ++x) {
            if (image.pixel(x, y) == qRgb(128, 128, 128))
                return true;
        }
    }
    return false;
}

class WallpaperRefreshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // data.path() ends in a separator, so the log sits directly in the data folder, next to
        // Temp.
        ErrorLog::Open(data.path() + QStringLiteral("error.log"));
        // Four coloured quarters, 640 x 480 (Qt writes no GIFs).
        server.route(QStringLiteral("/radar.gif"),
                     LoopbackResponse::file(TestDataPath("wallpaper/quarters.gif")));
        // The upper-case extension checks that ".JPG" is still taken as a JPEG.
        server.route(QStringLiteral("/sat.JPG"),
                     LoopbackResponse::text(pictureBytes("JPG", Qt::darkBlue), "image/jpeg"));
        // A valid picture, but not a GIF or JPEG, for the "Not .gif or .jpg" case.
        server.route(QStringLiteral("/map.png"),
                     LoopbackResponse::text(pictureBytes("PNG", Qt::red), "image/png"));
        // These routes each fail differently: a 404, an HTML page under a picture's name, and
        // bytes that start like a JPEG but do not decode.
        server.route(QStringLiteral("/gone.gif"), LoopbackResponse::error(404));
        server.route(QStringLiteral("/page.jpg"),
                     LoopbackResponse::text("<html><body>Moved</body></html>", "text/html"));
        server.route(QStringLiteral("/broken.jpg"),
                     LoopbackResponse::text("\xff\xd8\xff not really", "image/jpeg"));
        UserImageList images;
        ASSERT_TRUE(images.load());
        ASSERT_TRUE(images.add(QStringLiteral("Radar"), server.url(QStringLiteral("/radar.gif")), false));
        ASSERT_TRUE(images.add(QStringLiteral("Satellite"), server.url(QStringLiteral("/sat.JPG")), false));
        ASSERT_TRUE(images.add(QStringLiteral("Map"), server.url(QStringLiteral("/map.png")), false));
        // Status, progress and busy states go to the recording page.
        controller.setPage(&page);
        // The controller takes its time from now, so the picture names in these tests are
        // predictable.
        controller.setClock([this] { return now; });
    }
    void TearDown() override { ErrorLog::Close(); }

    // The timer's refresh with the wallpaper in use for `path` on the server.
    void refresh(const QString& path)
    {
        // Does what the timer's refresh needs: it ticks the box, stores the address and moves the
        // clock five minutes on, so every refresh writes a picture under a new name.
        WriteSettingBool(QStringLiteral("WallPaper"), QStringLiteral("UseWallPaper"), true);
        WriteSettingString(QStringLiteral("WallPaper"), QStringLiteral("Url"), server.url(path));
        now = now.addSecs(300);
        controller.refreshWallpaper();
    }
    // The log written since SetUp opened it, as text.
    QString errorLog() const { return QString::fromUtf8(data.readFile(QStringLiteral("error.log"))); }

    TestDataFolder data;
    LoopbackHttpServer server;
    RecordingSetter desktop;
    WallpaperController controller{&desktop, QString()};
    RecordingPage page;
    StatusLineRecorder statusLine;
    // A fixed start time. Picture names are built from the clock after refresh's five-minute step.
    QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(5, 40, 12, 345));
};

} // namespace

TEST_F(WallpaperRefreshTest, EachRefreshHandsTheDesktopABrandedPictureUnderANewName)
{
    refresh(QStringLiteral("/radar.gif"));
    ASSERT_EQ(desktop.calls.size(), 1) << page.status().toStdString();
    const QString first = desktop.calls[0].file;
    EXPECT_EQ(desktop.calls[0].placement, WallpaperPlacement::Stretched);
    // The name is "Wallpaper-" plus the clock's date, time and milliseconds after the first step.
    // It is always .png, whatever was downloaded.
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("Wallpaper-20261213-054512-345.png"));
    // The download itself is kept as Temp/Wallpaper with its own extension, here .gif.
    EXPECT_TRUE(QFile::exists(data.path() + QStringLiteral("Temp/Wallpaper.gif")));
    const QImage branded(first);
    ASSERT_EQ(branded.size(), QSize(640, 480));
    EXPECT_TRUE(hasGreyText(branded));
    // The status line announces the refresh and then returns to Idle.
    EXPECT_EQ(statusLine.texts(), (QStringList{"Refreshing Wallpaper", "Idle"}));

    WriteSettingBool(QStringLiteral("WallPaper"), QStringLiteral("Tile"), true);
    refresh(QStringLiteral("/sat.JPG")); // ".JPG" counts as a JPEG
    ASSERT_EQ(desktop.calls.size(), 2) << page.status().toStdString();
    EXPECT_NE(desktop.calls[1].file, first);
    EXPECT_EQ(desktop.calls[1].placement, WallpaperPlacement::Tiled);
    EXPECT_FALSE(QFile::exists(first)); // the previous picture goes once the new one is up
    // Only the picture now in use remains among the program's own pictures.
    EXPECT_EQ(WallpaperFiles::OwnPictures(), QStringList{desktop.calls[1].file});
    EXPECT_TRUE(QFile::exists(data.path() + QStringLiteral("Temp/Wallpaper.jpg")));
}

TEST_F(WallpaperRefreshTest, NoRefreshWithoutTheBoxOrAnAddress)
{
    WriteSettingString(QStringLiteral("WallPaper"), QStringLiteral("Url"),
                       server.url(QStringLiteral("/radar.gif")));
    // The address is stored but the box is not ticked, so nothing may be requested, set or shown.
    controller.refreshWallpaper(); // UseWallPaper is off by default
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(desktop.calls.isEmpty());
    EXPECT_TRUE(statusLine.texts().isEmpty());
}

TEST_F(WallpaperRefreshTest, BrandingCanBeTurnedOff)
{
    // With BrandIt off, the picture goes up without the grey time text.
    WriteSettingBool(QStringLiteral("WallPaper"), QStringLiteral("BrandIt"), false);
    refresh(QStringLiteral("/radar.gif"));
    ASSERT_EQ(desktop.calls.size(), 1);
    EXPECT_FALSE(hasGreyText(QImage(desktop.calls[0].file)));
}

TEST_F(WallpaperRefreshTest, WhilePreviewIsPendingTheRefreshDownloadsButSetsNothing)
{
    page.choices.imageName = QStringLiteral("Satellite");
    controller.preview(page);
    EXPECT_TRUE(controller.previewPending());
    // The preview shows the raw download, not a branded copy.
    EXPECT_EQ(page.preview, data.path() + QStringLiteral("Temp/Wallpaper.jpg"));
    // The page waited while it ran, and the bar ends full instead of back at 0 %.
    EXPECT_EQ(page.busyStates, (QList<bool>{true, false}));
    EXPECT_EQ(page.progress.first(), 0);
    EXPECT_EQ(page.progress.last(), 100);

    // While a preview is pending, the timer's refresh still downloads, but it must not replace the
    // previewed choice on the desktop.
    refresh(QStringLiteral("/radar.gif"));
    EXPECT_EQ(server.requestsTo(QStringLiteral("/radar.gif")).size(), 1);
    EXPECT_TRUE(desktop.calls.isEmpty());
    EXPECT_TRUE(WallpaperFiles::OwnPictures().isEmpty());

    // "Set as Wallpaper" ends the preview: the previewed picture goes up unbranded, the choice
    // is stored and the box ticked.
    WriteSettingBool(QStringLiteral("WallPaper"), QStringLiteral("UseWallPaper"), false);
    page.choices.imageName = QStringLiteral("Radar");
    page.choices.stretch = false;
    // The box was cleared beforehand so the test can see Set tick it again. stretch false turns
    // into Centered, not Tiled.
    controller.setAsWallpaper(page);
    EXPECT_FALSE(controller.previewPending());
    ASSERT_EQ(desktop.calls.size(), 1) << page.status().toStdString();
    EXPECT_EQ(desktop.calls[0].placement, WallpaperPlacement::Centered);
    EXPECT_FALSE(hasGreyText(QImage(desktop.calls[0].file)));
    EXPECT_EQ(page.useChecked, true);
    EXPECT_TRUE(ReadSettingBool(QStringLiteral("WallPaper"), QStringLiteral("UseWallPaper"), false));
    EXPECT_EQ(ReadSettingString(QStringLiteral("WallPaper"), QStringLiteral("Url"), QString()),
              server.url(QStringLiteral("/radar.gif")));
    EXPECT_FALSE(ReadSettingBool(QStringLiteral("WallPaper"), QStringLiteral("Stretch"), true));
    // The refresh's download of the same address served; nothing was fetched again.
    EXPECT_EQ(server.requestsTo(QStringLiteral("/radar.gif")).size(), 1);
}

TEST_F(WallpaperRefreshTest, SetWithoutPreviewFetchesTheChosenPictureNotAnEarlierOne)
{
    // A preview of one entry is followed by a set of another. The red pixel at (10, 10) shows the
    // Radar picture went up, not the dark blue Satellite one.
    page.choices.imageName = QStringLiteral("Satellite");
    controller.preview(page);
    page.choices.imageName = QStringLiteral("Radar");
    controller.setAsWallpaper(page);
    ASSERT_EQ(desktop.calls.size(), 1) << page.status().toStdString();
    EXPECT_EQ(server.requestsTo(QStringLiteral("/radar.gif")).size(), 1);
    EXPECT_EQ(QImage(desktop.calls[0].file).pixel(10, 10), QColor(Qt::red).rgb());
}

TEST_F(WallpaperRefreshTest, BadInputEndsWithAMessageAndTheWallpaperUntouched)
{
    struct Case
    {
        const char* name;
        QString path;
        QString message;  // the page's message, from its start
        int requests = 1; // to the bad address
        bool tempIsAFile = false;
    };
    // A .png address is refused before any request. With Temp as a file, the download has nowhere
    // to go and no request is made.
    const Case cases[] = {
        {.name = "not a GIF or JPEG", .path = "/map.png", .message = "Not .gif or .jpg", .requests = 0},
        {.name = "download fails", .path = "/gone.gif", .message = "Download failed: "},
        {.name = "an HTML page under a picture's name", .path = "/page.jpg", .message = "Download failed: "},
        {.name = "a picture that does not decode", .path = "/broken.jpg", .message = "Download failed: "},
        {.name = "Temp cannot be written",
         .path = "/radar.gif",
         .message = "File open error",
         .requests = 0,
         .tempIsAFile = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new data folder per case, so pictures and log lines from earlier cases do not count.
        TestDataFolder fresh;
        ErrorLog::Open(fresh.path() + QStringLiteral("error.log"));
        RecordingSetter desktop2;
        WallpaperController controller2(&desktop2, QString());
        RecordingPage page2;
        controller2.setPage(&page2);
        QString before;
        // With Temp blocked there can be no earlier wallpaper. Otherwise a good refresh first puts
        // one up, which must survive the bad input.
        if (c.tempIsAFile) {
            fresh.writeFile(QStringLiteral("Temp"), "not a folder");
        } else {
            WriteSettingBool(QStringLiteral("WallPaper"), QStringLiteral("UseWallPaper"), true);
            WriteSettingString(QStringLiteral("WallPaper"), QStringLiteral("Url"), server.url("/radar.gif"));
            controller2.refreshWallpaper();
            ASSERT_EQ(desktop2.calls.size(), 1);
            before = desktop2.calls[0].file;
        }
        // Only the bad refresh's requests and status texts are checked below.
        server.clearRequests();
        statusLine.clear();

        WriteSettingBool(QStringLiteral("WallPaper"), QStringLiteral("UseWallPaper"), true);
        WriteSettingString(QStringLiteral("WallPaper"), QStringLiteral("Url"), server.url(c.path));
        controller2.refreshWallpaper();

        EXPECT_TRUE(page2.status().startsWith(c.message)) << page2.status().toStdString();
        EXPECT_EQ(server.requestsTo(c.path).size(), c.requests);
        // The desktop sees only the earlier good picture, if any, and that picture stays the only
        // own picture.
        EXPECT_EQ(desktop2.calls.size(), before.isEmpty() ? 0 : 1);
        EXPECT_EQ(WallpaperFiles::OwnPictures(), before.isEmpty() ? QStringList() : QStringList{before});
        // The status line repeats the page's message, prefixed with "Wallpaper: ".
        EXPECT_EQ(statusLine.last(), QStringLiteral("Wallpaper: ") + page2.status());
        // Progress goes back to 0 on failure, unlike a successful preview, which ends at 100.
        EXPECT_EQ(page2.progress.last(), 0);
        EXPECT_TRUE(QString::fromUtf8(fresh.readFile(QStringLiteral("error.log"))).contains(page2.status()));
    }
}

TEST_F(WallpaperRefreshTest, ADesktopThatRefusesKeepsItsWallpaperAndNoStrayFile)
{
    // The desktop records the call but returns an error.
    desktop.refuse = true;
    refresh(QStringLiteral("/radar.gif"));
    ASSERT_EQ(desktop.calls.size(), 1);
    EXPECT_EQ(page.status(), QStringLiteral("The desktop wallpaper was not changed: the desktop said no"));
    // The branded picture handed over is deleted again once the desktop refuses it.
    EXPECT_FALSE(QFile::exists(desktop.calls[0].file));
    EXPECT_TRUE(errorLog().contains(page.status()));
}

TEST_F(WallpaperRefreshTest, ADesktopWithoutSetterSaysSoInsteadOfPretending)
{
    const QString problem = QStringLiteral("No known way to set the wallpaper of weston on Wayland.");
    // No setter, only the reason Choose gave. Every action must show that reason.
    WallpaperController unset(nullptr, problem);
    unset.setPage(&page);
    WriteSettingBool(QStringLiteral("WallPaper"), QStringLiteral("UseWallPaper"), true);
    WriteSettingString(QStringLiteral("WallPaper"), QStringLiteral("Url"), server.url("/radar.gif"));
    unset.refreshWallpaper();
    EXPECT_EQ(page.status(), problem);
    // Nothing is downloaded, because there is nothing to set the picture on.
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(errorLog().contains(problem));

    page.choices.imageName = QStringLiteral("Radar");
    unset.setAsWallpaper(page);
    EXPECT_EQ(page.status(), problem);
    // Set leaves the box alone when it cannot set anything.
    EXPECT_FALSE(page.useChecked.has_value());
    unset.pageShown(page);
    EXPECT_EQ(page.status(), problem);
}

TEST_F(WallpaperRefreshTest, RestorePutsBackTheRecordedWallpaper)
{
    refresh(QStringLiteral("/radar.gif"));
    ASSERT_EQ(desktop.calls.size(), 1);

    // A recorded earlier wallpaper that no longer exists: restore reports it, sets nothing and
    // leaves the box ticked.
    WriteSettingString(QStringLiteral("WallPaper"), QStringLiteral("Default"), data.path() + "gone.jpg");
    controller.restore(page);
    EXPECT_EQ(page.status(),
              QStringLiteral("The earlier wallpaper no longer exists: ") + data.path() + "gone.jpg");
    EXPECT_EQ(desktop.calls.size(), 1);
    EXPECT_TRUE(ReadSettingBool(QStringLiteral("WallPaper"), QStringLiteral("UseWallPaper"), false));

    const QString original =
        data.writeFile(QStringLiteral("Pictures/beach.jpg"), pictureBytes("JPG", Qt::yellow));
    WriteSettingString(QStringLiteral("WallPaper"), QStringLiteral("Default"), original);
    // An existing earlier picture goes back up stretched. The box and address are cleared, and the
    // program's own pictures are deleted.
    controller.restore(page);
    ASSERT_EQ(desktop.calls.size(), 2);
    EXPECT_EQ(desktop.calls[1].file, original);
    EXPECT_EQ(desktop.calls[1].placement, WallpaperPlacement::Stretched);
    EXPECT_EQ(page.useChecked, false);
    EXPECT_EQ(page.preview, original);
    EXPECT_FALSE(ReadSettingBool(QStringLiteral("WallPaper"), QStringLiteral("UseWallPaper"), true));
    EXPECT_TRUE(
        ReadSettingString(QStringLiteral("WallPaper"), QStringLiteral("Url"), QStringLiteral("x")).isEmpty());
    EXPECT_TRUE(WallpaperFiles::OwnPictures().isEmpty());

    // The refresh has ended with it.
    controller.refreshWallpaper();
    EXPECT_EQ(desktop.calls.size(), 2);
}

// Without an earlier wallpaper to go back to, Restore offers a plain colour instead of a dead end.
TEST_F(WallpaperRefreshTest, RestoreWithoutAnEarlierWallpaperOffersAPlainColour)
{
    // Each case restores with no usable earlier wallpaper and answers the plain-colour offer with
    // accept.
    const struct
    {
        const char* name;
        QString recorded; // WallPaper/Default
        bool accept;      // the answer to the offer
        QString reason;   // the offer's first line, and the message when it is declined
    } cases[] = {
        {.name = "none recorded, declined",
         .recorded = "",
         .accept = false,
         .reason = "No earlier wallpaper is recorded."},
        {.name = "none recorded, accepted",
         .recorded = "",
         .accept = true,
         .reason = "No earlier wallpaper is recorded."},
        {.name = "recorded file gone, accepted",
         .recorded = "/nowhere/beach.jpg",
         .accept = true,
         .reason = "The earlier wallpaper no longer exists: /nowhere/beach.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh refresh, so the box is on and one of the program's own
        // pictures is in use.
        refresh(QStringLiteral("/radar.gif"));
        const qsizetype calls = desktop.calls.size();
        WriteSettingString(QStringLiteral("WallPaper"), QStringLiteral("Default"), c.recorded);
        page.questions.clear();
        page.plainAnswer = c.accept;
        controller.restore(page);
        // Exactly one offer is made, and it opens with the reason restore could not go back.
        ASSERT_EQ(page.questions.size(), 1);
        EXPECT_TRUE(page.questions[0].startsWith(c.reason)) << page.questions[0].toStdString();
        if (!c.accept) {
            EXPECT_EQ(page.status(), c.reason);
            EXPECT_EQ(desktop.calls.size(), calls);
            EXPECT_TRUE(ReadSettingBool(QStringLiteral("WallPaper"), QStringLiteral("UseWallPaper"), false));
            continue;
        }
        ASSERT_EQ(desktop.calls.size(), calls + 1);
        const QImage plain(desktop.calls.last().file);
        ASSERT_FALSE(plain.isNull());
        // Equal opposite corners indicate one plain colour.
        EXPECT_EQ(plain.pixel(0, 0), plain.pixel(plain.width() - 1, plain.height() - 1));
        EXPECT_EQ(desktop.calls.last().placement, WallpaperPlacement::Stretched);
        // The plain picture is not counted among the program's own pictures.
        EXPECT_FALSE(WallpaperFiles::IsOwnPicture(desktop.calls.last().file));
        EXPECT_EQ(page.preview, desktop.calls.last().file);
        EXPECT_EQ(page.status(), QStringLiteral("Wallpaper restored"));
        EXPECT_FALSE(ReadSettingBool(QStringLiteral("WallPaper"), QStringLiteral("UseWallPaper"), true));
    }
}

// A stretched wallpaper gets the screen's size before the time is written on it, so the text
// keeps its size instead of growing with the picture into blocks.
TEST_F(WallpaperRefreshTest, TheTimeIsWrittenOnThePictureAtTheScreensSize)
{
    // Three times the 640 x 480 picture in each direction, so stretching is easy to tell from
    // drawing after scaling.
    controller.setScreenPixels(QSize(1920, 1440)); // three times the 640 x 480 picture
    refresh(QStringLiteral("/radar.gif"));
    ASSERT_EQ(desktop.calls.size(), 1) << page.status().toStdString();
    const QImage wallpaper(desktop.calls[0].file);
    ASSERT_EQ(wallpaper.size(), QSize(1920, 1440));
    EXPECT_TRUE(hasGreyText(wallpaper));
    // The grey of the text fills no more rows than the font is high (tripled it would be ~33).
    int greyRows = 0;
    for (int y = wallpaper.height() - 60; y < wallpaper.height(); ++y) {
        for (int x = wallpaper.width() - 200; x < wallpaper.width(); ++x) {
            if (wallpaper.pixel(x, y) == qRgb(128, 128, 128)) {
                ++greyRows;
                break;
            }
        }
    }
    EXPECT_GT(greyRows, 3);
    // Text drawn at the picture's size and then tripled would cover about 33 rows. Drawn after
    // stretching, it stays within 14.
    EXPECT_LE(greyRows, 14);
    // A tiled picture keeps its own size.
    WriteSettingBool(QStringLiteral("WallPaper"), QStringLiteral("Tile"), true);
    refresh(QStringLiteral("/radar.gif"));
    ASSERT_EQ(desktop.calls.size(), 2);
    // A tiled wallpaper is not scaled to the screen.
    EXPECT_EQ(QImage(desktop.calls[1].file).size(), QSize(640, 480));
}

TEST_F(WallpaperRefreshTest, TheWallpaperToRestoreIsNeverOurOwnPicture)
{
    WriteSettingString(QStringLiteral("WallPaper"), QStringLiteral("Default"),
                       QStringLiteral("/home/u/beach.jpg"));
    // The desktop reports a picture that is not one of the program's own.
    desktop.currentFile = QStringLiteral("/home/u/mountains.jpg");
    EXPECT_EQ(controller.desktopWallpaperFile(), QStringLiteral("/home/u/mountains.jpg"));
    refresh(QStringLiteral("/radar.gif"));
    ASSERT_TRUE(WallpaperFiles::IsOwnPicture(desktop.currentFile));
    // Once the desktop shows an own picture, the wallpaper to restore is the recorded Default, not
    // what the desktop reports.
    EXPECT_EQ(controller.desktopWallpaperFile(), QStringLiteral("/home/u/beach.jpg"));
}

TEST_F(WallpaperRefreshTest, ThePageShowsTheChosenEntryAndTheWallpaperInUse)
{
    controller.pageShown(page);
    // With no address stored, pageShown selects the first name in sorted order.
    EXPECT_EQ(page.selected, UserImageList().sortedNames().value(0)); // nothing chosen: the first

    refresh(QStringLiteral("/sat.JPG"));
    page.preview.clear();
    controller.pageShown(page);
    // After a refresh, the entry whose address was used is selected, and the preview shows the
    // picture now on the desktop.
    EXPECT_EQ(page.selected, QStringLiteral("Satellite"));
    EXPECT_EQ(page.preview, desktop.calls.last().file);
}
