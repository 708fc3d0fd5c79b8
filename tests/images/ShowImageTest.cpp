// Showing a picture through the image page's logic against a loopback picture server: real
// GIFs (still and animated), a JPEG with a query, error pages, stalls, the stop button, and the
// generated viewer pages of the three layouts.
#include "base/PageAddress.h"
#include "config/IniFile.h"
#include "config/Options.h"
#include "images/ImageFileName.h"
#include "images/ImagePageController.h"
#include "images/ViewerPage.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestDataFolder.h"

#include "RecordingImageView.h"

#include <functional>
#include <gtest/gtest.h>
#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTimer>

namespace {

using Outcome = ImageDownloadResult::Outcome;

// Encodes a solid darkCyan image of the given size in memory with Qt's writer for format. The
// tests use it to serve pictures whose bytes need not match the served type or name.
QByteArray pictureBytes(int width, int height, const char* format = "JPG")
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray jpegBytes(int width, int height)
{
    return pictureBytes(width, height, "JPG");
}

QByteArray fixtureBytes(const char* relative)
{
    // EXPECT rather than ASSERT because the helper returns a value. A missing fixture records a
    // failure and yields empty bytes.
    QFile file(FixturePath(relative));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative;
    return file.readAll();
}

// Each test gets a fresh data folder, a loopback server, a recording view and an
// ImagePageController built on that view. The view is declared before the logic, so it is
// constructed before the controller receives the reference and is destroyed after the controller.
class ShowImageTest : public ::testing::Test
{
protected:
    // Shared options are reset before each test, so values a previous test left behind do not
    // carry over.
    void SetUp() override { ResetOptions(); }

    // Runs showImage and waits for its end (at most 10 s).
    ImageDownloadResult show(const QString& url)
    {
        return waitForEnd(url, [this, url] { logic.showImage(url); });
    }
    // The same for a refresh (F5, the update timer) of the picture at url.
    ImageDownloadResult refresh(const QString& url)
    {
        // refreshImage takes no address and works on the global CurrentImageUrl, so the helper
        // sets that first.
        CurrentImageUrl = url;
        return waitForEnd(url, [this] { logic.refreshImage(); });
    }
    // The handler is connected before start() runs, because imageShown can be emitted during start
    // itself, as with a web page address that needs no download. The done check matters because a
    // quit before exec has no effect, so exec would otherwise sit out the whole 10 s. On timeout,
    // done stays false and the default result is returned.
    ImageDownloadResult waitForEnd(const QString& url, const std::function<void()>& start)
    {
        ImageDownloadResult result;
        bool done = false;
        QEventLoop loop;
        auto connection = QObject::connect(&logic, &ImagePageController::imageShown, &loop,
                                           [&](const ImageDownloadResult& r) {
                                               result = r;
                                               done = true;
                                               loop.quit();
                                           });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        start();
        if (!done)
            loop.exec();
        // Disconnecting stops later emissions from writing into this call's locals once they are
        // gone.
        QObject::disconnect(connection);
        EXPECT_TRUE(done) << "no end for " << url.toStdString();
        return result;
    }

    QString temp(const QString& name) const { return data.path() + QStringLiteral("Temp/") + name; }

    TestDataFolder data;
    LoopbackHttpServer server;
    RecordingImageView view;
    ImagePageController logic{view};
};

} // namespace

TEST_F(ShowImageTest, PicturesAreDownloadedCheckedAndShownOrReported)
{
    server.route("/ridge/still.gif", LoopbackResponse::file(FixturePath("images/still.gif")));
    server.route("/ridge/loop.gif", LoopbackResponse::file(FixturePath("images/loop.gif")));
    server.route("/sat/map.jpg", LoopbackResponse::text(jpegBytes(120, 80), "image/jpeg"));
    server.route("/bad.gif", LoopbackResponse::text("<html><body>Not Found</body></html>", "text/html"));
    server.route("/empty.gif", LoopbackResponse::text("", "image/gif"));
    server.route("/huge.gif", LoopbackResponse::file(FixturePath("images/loop.gif")));
    // A GIF decodes with anything after its trailer: here a page that would read our files.
    server.route("/poly.gif",
                 LoopbackResponse::text(fixtureBytes("images/still.gif") +
                                            "<html><script>fetch('nimbora://data/Temp/alert.txt')"
                                            "</script></html>",
                                        "image/gif"));
    // PNG bytes served under a .gif name and an image/gif type. The copy is still saved, as
    // "wrong.png", after the format it decodes as.
    server.route("/sat/wrong.gif", LoopbackResponse::text(pictureBytes(30, 20, "PNG"), "image/gif"));

    struct Case
    {
        const char* name;
        const char* path;
        Outcome outcome;
        const char* file;
        const char* message; // the status bar's message panel afterwards
        QSize size;
        int frames;
    };
    const Case cases[] = {
        {.name = "still GIF",
         .path = "/ridge/still.gif",
         .outcome = Outcome::Saved,
         .file = "still.gif",
         .message = "",
         .size = {64, 48},
         .frames = 1},
        {.name = "animated GIF",
         .path = "/ridge/loop.gif",
         .outcome = Outcome::Saved,
         .file = "loop.gif",
         .message = "",
         .size = {60, 40},
         .frames = 12},
        {.name = "JPEG with a query",
         .path = "/sat/map.jpg?v=3",
         .outcome = Outcome::Saved,
         .file = "map_v_3.jpg",
         .message = "",
         .size = {120, 80},
         .frames = 1},
        {.name = "page ending after the picture's",
         .path = "/poly.gif?.html",
         .outcome = Outcome::Saved,
         .file = "poly_html.gif",
         .message = "",
         .size = {64, 48},
         .frames = 1},
        {.name = "named after what it decodes as",
         .path = "/sat/wrong.gif",
         .outcome = Outcome::Saved,
         .file = "wrong.png",
         .message = "",
         .size = {30, 20},
         .frames = 1},
        {.name = "error page under a picture's name",
         .path = "/bad.gif",
         .outcome = Outcome::NotPicture,
         .file = "bad.gif",
         .message = "Failed to load : bad.gif"},
        {.name = "zero bytes",
         .path = "/empty.gif",
         .outcome = Outcome::NotPicture,
         .file = "empty.gif",
         .message = "Failed to load : empty.gif"},
        {.name = "404",
         .path = "/gone.gif",
         .outcome = Outcome::Failed,
         .file = "gone.gif",
         .message = "File Download Failed : gone.gif"},
        {.name = "over the size cap",
         .path = "/huge.gif",
         .outcome = Outcome::Failed,
         .file = "huge.gif",
         .message = "File Download Failed : huge.gif"},
    };
    // Each failing case first writes these bytes to its Temp file, and afterwards they must still
    // be there. A failed download therefore leaves the last good copy untouched.
    const QByteArray previous = "previous picture";
    for (const Case& c : cases) {
        // Only the size-cap case lowers the cap, to 4096 bytes, below the animated fixture's size,
        // so that download fails. Every other case uses the default.
        logic.download().setMaxBytes(
            QString::fromUtf8(c.name) == "over the size cap" ? 4096 : ImageDownload::kDefaultMaxBytes);
        if (c.outcome != Outcome::Saved)
            data.writeFile(QStringLiteral("Temp/") + c.file, previous);
        view.pages.clear();
        // The message is seeded with "stale" so the test can see it cleared on success and
        // replaced on failure.
        view.message = QStringLiteral("stale");

        const ImageDownloadResult result = show(server.url(QString::fromUtf8(c.path)));
        EXPECT_EQ(int(result.outcome), int(c.outcome)) << c.name << ": " << result.reason.toStdString();
        EXPECT_EQ(result.fileName, QString::fromUtf8(c.file)) << c.name;
        EXPECT_EQ(view.message, QString::fromUtf8(c.message)) << c.name;
        EXPECT_FALSE(view.progressShown) << c.name;
        EXPECT_FALSE(view.busy) << c.name;
        // CurrentImageUrl takes the asked address whether or not the download succeeds.
        EXPECT_EQ(CurrentImageUrl, server.url(QString::fromUtf8(c.path))) << c.name;
        if (c.outcome == Outcome::Saved) {
            EXPECT_EQ(result.size, c.size) << c.name;
            EXPECT_EQ(result.frames, c.frames) << c.name;
            EXPECT_EQ(QImage(temp(c.file)).size(), c.size) << c.name;
            ASSERT_EQ(view.pages.size(), 1) << c.name;
            EXPECT_EQ(view.pages.last(), PageAddress::ForFile(ViewerPage::MainPagePath())) << c.name;
            // The quick viewer receives the decoded picture size along with the page.
            EXPECT_EQ(view.quickViewerPicture, c.size) << c.name;
        } else {
            EXPECT_TRUE(view.pages.isEmpty()) << c.name; // the previous picture stays on the page
            EXPECT_EQ(data.readFile(QStringLiteral("Temp/") + c.file), previous) << c.name;
            EXPECT_FALSE(view.downloadStatus.isEmpty()) << c.name;
        }
    }
    // Every picture asked for a fresh copy.
    for (const LoopbackRequest& request : server.requests())
        EXPECT_EQ(request.header("Cache-Control"), "no-cache");
}

// A .html address is shown as a page with Outcome::None: it is never fetched, and the quick viewer
// gets its web notice.
TEST_F(ShowImageTest, WebPageAddressesAreShownAsPagesWithTheViewerNotice)
{
    const QString url = server.url("/forecast/index.html");
    const ImageDownloadResult result = show(url);
    EXPECT_EQ(int(result.outcome), int(Outcome::None));
    ASSERT_EQ(view.pages.size(), 1);
    EXPECT_EQ(view.pages.first(), QUrl(url));
    EXPECT_TRUE(view.webNotice);
    EXPECT_TRUE(server.requests().isEmpty()); // never downloaded

    // The next picture hides the notice again.
    server.route("/still.gif", LoopbackResponse::file(FixturePath("images/still.gif")));
    show(server.url("/still.gif"));
    EXPECT_FALSE(view.webNotice);
}

TEST_F(ShowImageTest, ARefreshClaimsAnUpdateOnlyWhenThePictureArrived)
{
    server.route("/still.gif", LoopbackResponse::file(FixturePath("images/still.gif")));
    server.route("/bad.gif", LoopbackResponse::text("<html><body>Not Found</body></html>", "text/html"));
    const struct
    {
        const char* name;
        const char* path;
        // "Refreshing" is always expected as the first status line. The last line claims an update
        // only for a picture that arrived or a page that is shown as it is.
        bool updated; // the status line ends with "Last Update: ..."
    } cases[] = {
        {.name = "picture arrives", .path = "/still.gif", .updated = true},
        {.name = "error page", .path = "/bad.gif", .updated = false},
        {.name = "404", .path = "/gone.gif", .updated = false},
        {.name = "web page shown as it is", .path = "/forecast/index.html", .updated = true},
    };
    for (const auto& c : cases) {
        view.statusLines.clear();
        refresh(server.url(QString::fromUtf8(c.path)));
        ASSERT_GE(view.statusLines.size(), 2) << c.name;
        EXPECT_EQ(view.statusLines.first(), "Refreshing") << c.name;
        EXPECT_EQ(view.statusLines.last().startsWith("Last Update: "), c.updated)
            << c.name << ": " << view.statusLines.last().toStdString();
    }
    // A later pick that is no refresh leaves the status line alone.
    view.statusLines.clear();
    show(server.url("/still.gif"));
    EXPECT_TRUE(view.statusLines.isEmpty());
}

TEST_F(ShowImageTest, StopEndsAStalledDownloadAndTheLimitsEndTheOthers)
{
    server.route("/stall.gif", LoopbackResponse::stall());
    // The hook runs when the stalled request reaches the server. Queuing stopDownload 50 ms later
    // makes it run while the download is still waiting for data.
    server.setOnRequest([this](const LoopbackRequest&) {
        QTimer::singleShot(50, &logic, &ImagePageController::stopDownload);
    });
    ImageDownloadResult result = show(server.url("/stall.gif"));
    EXPECT_EQ(int(result.outcome), int(Outcome::Cancelled));
    EXPECT_EQ(view.downloadStatus, "Image TX Cancelled");
    EXPECT_TRUE(view.statusLines.contains("Cancelled"));
    EXPECT_FALSE(view.progressShown);
    EXPECT_FALSE(view.busy);
    // The hook is cleared so the later requests in this test are not cancelled.
    server.setOnRequest(nullptr);

    // With a 300 ms read timeout, the same stalled reply now ends as Failed with "no data" in its
    // reason, with no stop needed.
    logic.download().setReadTimeout(300);
    result = show(server.url("/stall.gif"));
    EXPECT_EQ(int(result.outcome), int(Outcome::Failed));
    EXPECT_TRUE(result.reason.contains("no data")) << result.reason.toStdString();

    QFile loop(FixturePath("images/loop.gif"));
    ASSERT_TRUE(loop.open(QIODevice::ReadOnly));
    server.route("/trickle.gif", LoopbackResponse::trickle(loop.readAll(), 64, 40));
    // The trickled reply keeps data arriving, so the 500 ms watchdog, not the read timeout, is
    // expected to end it, with "timed out".
    logic.download().setWatchdogInterval(500);
    result = show(server.url("/trickle.gif"));
    EXPECT_EQ(int(result.outcome), int(Outcome::Failed));
    EXPECT_TRUE(result.reason.contains("timed out")) << result.reason.toStdString();
    EXPECT_GT(view.percents.size(), 2); // progress came while it trickled
}

TEST_F(ShowImageTest, ViewerPagesFollowTheLayoutOptions)
{
    server.route("/still.gif", LoopbackResponse::file(FixturePath("images/still.gif")));
    struct Case
    {
        const char* name;
        bool stretch, proportional, scroll;
        const char* marker; // what only that layout holds
    };
    // Stretch off gives the centred table whatever proportional says. Stretch alone gives the
    // fixed-position page, and stretch with proportional gives the "height: auto" page.
    const Case cases[] = {
        {.name = "centred", .stretch = false, .proportional = false, .scroll = true, .marker = "<table>"},
        {.name = "centred (proportional alone)",
         .stretch = false,
         .proportional = true,
         .scroll = true,
         .marker = "<table>"},
        {.name = "stretch",
         .stretch = true,
         .proportional = false,
         .scroll = false,
         .marker = "position: fixed"},
        {.name = "proportional",
         .stretch = true,
         .proportional = true,
         .scroll = true,
         .marker = "height: auto"},
    };
    for (const Case& c : cases) {
        view.stretch = c.stretch;
        view.proportional = c.proportional;
        view.scroll = c.scroll;
        show(server.url("/still.gif"));
        // Every show rewrites Temp/viewer.html, so each case reads the page produced by its own
        // options.
        const QString page = QString::fromUtf8(data.readFile("Temp/viewer.html"));
        EXPECT_TRUE(page.contains(QLatin1String(c.marker))) << c.name;
        EXPECT_TRUE(page.contains(c.scroll ? "scroll=\"Yes\"" : "scroll=\"No\"")) << c.name;
        EXPECT_TRUE(page.contains("background-color: #000000")) << c.name;
        EXPECT_TRUE(page.contains("class=\"drag\"")) << c.name;
        // The page refers to the local copy by its file address followed by a "?v=" query.
        EXPECT_TRUE(
            page.contains(QString::fromUtf8(PageAddress::ForFile(temp("still.gif")).toEncoded()) + "?v="))
            << c.name;
        EXPECT_FALSE(page.contains(QRegularExpression("\\{[A-Z]+\\}"))) << c.name; // every placeholder filled
        // The quick viewer always stretches.
        EXPECT_TRUE(QString::fromUtf8(data.readFile("Temp/quickviewer.html")).contains("position: fixed"))
            << c.name;
    }

    // Options change: the local copy is shown again without a download.
    server.clearRequests();
    view.pages.clear();
    view.stretch = false;
    // The page is rebuilt from the copy already in Temp. The server sees no request and the view
    // gets exactly one new page, now the centred table.
    logic.layoutOptionClicked(false);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(view.pages.size(), 1);
    EXPECT_TRUE(data.readFile("Temp/viewer.html").contains("<table>"));

    // A web page cannot be stretched.
    show(server.url("/page.html"));
    // The last address shown was a web page, so the option click with true only informs the user.
    logic.layoutOptionClicked(true);
    EXPECT_EQ(view.informed.last(),
              "Web pages cannot be Resized, only images,\nMaximize the window for full effect.");
}

TEST_F(ShowImageTest, MyImagesShowDeleteStepAndLink)
{
    // Every path without its own route gets the still fixture, so each stored address downloads a
    // picture.
    server.setFallback(LoopbackResponse::file(FixturePath("images/still.gif")));
    // The entries are stored out of order, and Bravo's Url is empty. loadUserImages lists the
    // names sorted and selects the first, Alpha.
    data.writeFile("myimages.ini",
                   ("[Images]\nTotal=3\n[Image0]\nName=Charlie\nUrl=" + server.url("/c.gif") +
                    "\n[Image1]\nName=Alpha\nUrl=" + server.url("/a.gif") + "\n[Image2]\nName=Bravo\nUrl=\n")
                       .toUtf8());
    // Tulsa sits at Forecast1 with an empty Radar key, and it matches the view's default city
    // "Tulsa, OK".
    data.writeFile("weatherdata.ini", "[Forecasts]\nTotal=2\n[Forecast0]\nCity=Dallas, TX\n"
                                      "[Forecast1]\nCity=Tulsa, OK\nRadar=\n");
    logic.loadUserImages();
    EXPECT_EQ(view.userImages, (QStringList{"Alpha", "Bravo", "Charlie"}));
    EXPECT_EQ(view.userImage, 0);

    // The quick viewer's stepping: next of the last is the first.
    logic.nextUserImage(); // Bravo has no address: a message, nothing downloaded
    EXPECT_EQ(view.userImage, 1);
    EXPECT_EQ(view.message, "No address is stored for Bravo");
    EXPECT_TRUE(server.requests().isEmpty());
    logic.nextUserImage();
    EXPECT_EQ(view.userImage, 2);
    logic.nextUserImage(); // a newer picture replaces the running download
    EXPECT_EQ(view.userImage, 0);
    // Waits for up to 50 rounds of 100 ms until the last request is Alpha's "/a.gif", because
    // Charlie's download, which it replaced, may have reached the server first.
    for (int waited = 0; server.lastRequest().path != "/a.gif" && waited < 50; ++waited)
        server.waitForRequests(int(server.requests().size()) + 1, 100);
    EXPECT_EQ(server.lastRequest().path, "/a.gif");
    // The caption is "<name> Image".
    EXPECT_EQ(view.captionText, "Alpha Image");

    // Linking the shown picture to the city in the main window's box.
    view.linkAnswer = CurrentImageUrl;
    logic.linkImage();
    EXPECT_EQ(view.linkAsked.last(), CurrentImageUrl + "|Alpha Image|Tulsa, OK");
    EXPECT_EQ(view.informed.last(), "Image linked successfully ..");
    IniFile cities(data.path() + "weatherdata.ini");
    EXPECT_EQ(cities.readString("Forecast1", "Radar", ""), CurrentImageUrl);
    EXPECT_EQ(cities.readString("Forecast1", "ImageName", ""), "Alpha Image");
    // Forecast0 has no Radar key, so the default "none" comes back: only the matching city was
    // written.
    EXPECT_EQ(cities.readString("Forecast0", "Radar", "none"), "none");
    EXPECT_TRUE(view.linkedIcon);

    // With a city that is not in the file, the link is refused and weatherdata.ini stays byte for
    // byte the same.
    view.city = "Nowhere, KS";
    const QByteArray before = data.readFile("weatherdata.ini");
    logic.linkImage();
    EXPECT_TRUE(view.informed.last().contains("not linked")) << view.informed.last().toStdString();
    EXPECT_EQ(data.readFile("weatherdata.ini"), before);

    // Delete asks first; "No" keeps everything.
    view.userImage = 2;
    view.answerYes = false;
    logic.deleteUserImage();
    EXPECT_EQ(view.questions.last(), "Delete Charlie?");
    EXPECT_EQ(view.userImages.size(), 3);
    view.answerYes = true;
    logic.deleteUserImage();
    // After "Yes", Charlie is gone and the selection goes back to the first entry.
    EXPECT_EQ(view.userImages, (QStringList{"Alpha", "Bravo"}));
    EXPECT_EQ(view.userImage, 0);
}
