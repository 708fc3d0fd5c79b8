/*
 * Drives the browser view made by WebBrowser::Create against a loopback HTTP server and page files
 * in a test data folder. It checks which referer reaches the server, the navigation filter on
 * WebPage, refused new windows, ad text stripped from frames, the notice for a missing local page,
 * the forecast page's print link and the radar page's notice when its picture fails. Each fixture
 * test gets a fresh 800x600 view in SetUp, and TearDown deletes it. The helpers evaluate and
 * waitForLoad run a local event loop until the engine answers or a timer ends the wait, so each
 * test can wait step by step on the asynchronous page.
 */
#include "browser/WebBrowser.h"
#include "base/PageAddress.h"
#include "browser/RefererInterceptor.h"
#include "browser/WebPage.h"
#include "config/ServiceAddresses.h"
#include "pages/ForecastPage.h"
#include "pages/PageFiles.h"

#include "support/LoopbackHttpServer.h"
#include "support/TestDataFolder.h"
#include "support/Wait.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPrintDialog>
#include <QTimer>
#include <QVariant>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace {

// Runs a script beside the page, in the program's own world (our pages run no script of their
// own), and waits for its result (at most 5 s).
QVariant evaluate(QWebEngineView* view, const QString& script)
{
    QVariant result;
    bool done = false;
    QEventLoop loop;
    // The callback stores the value and quits the loop. If no answer comes before the 5000 ms
    // timer quits the loop, the default, invalid QVariant is returned.
    view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
        result = value;
        done = true;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    // The done flag keeps the loop from being entered when the result has already arrived, which
    // would otherwise wait out the whole timer.
    if (!done)
        loop.exec();
    return result;
}

// Blocks until the view's next loadFinished signal or until 10 s pass. It returns true only when a
// load finished and reported success, so a timeout gives false.
bool waitForLoad(QWebEngineView* view)
{
    bool finished = false, ok = false;
    QEventLoop loop;
    auto c = QObject::connect(view, &QWebEngineView::loadFinished, &loop, [&](bool result) {
        finished = true;
        ok = result;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    // Disconnecting keeps a later loadFinished from calling the lambda after the loop and flags on
    // this stack are gone.
    QObject::disconnect(c);
    return finished && ok;
}

class WebBrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The view is made with no parent, so the fixture alone owns it and TearDown deletes it.
        view = WebBrowser::Create(WebBrowser::Kind::Page, nullptr);
        view->resize(800, 600);
    }
    void TearDown() override { delete view; }

    // Each test gets its own data folder and server, so requests and files from one test never
    // show in another.
    TestDataFolder data;
    LoopbackHttpServer server;
    QWebEngineView* view = nullptr;
};

TEST(RefererRules, OnlySameOriginWebAddressesAreSent)
{
    const QUrl target(QStringLiteral("http://127.0.0.1:8080/MapClick.php?lat=1"));
    const struct
    {
        const char* referer;
        const char* expected;
    } cases[] = {
        {"Nimbora http://127.0.0.1:8080/", "http://127.0.0.1:8080/"},
        {"http://127.0.0.1:8080/home", "http://127.0.0.1:8080/home"},
        {"Nimbora https://nimbora.app/", ""},   // other origin: the engine would cancel
        {"Nimbora http://127.0.0.1:9090/", ""}, // other port
        {"Nimbora", ""},                        // not an address at all
        {"", ""},
        {"Nimbora javascript:alert(1)", ""},
    };
    // The referer text is streamed with each failure, so the failing row is named.
    for (const auto& c : cases)
        EXPECT_EQ(RefererInterceptor::AcceptableReferer(target, QString::fromUtf8(c.referer)).toString(),
                  QString::fromUtf8(c.expected))
            << c.referer;
}

// With a same-origin referer, the server sees exactly one request carrying the full query. Its
// referer header equals the address after the leading word, here the base URL plus '/'.
TEST_F(WebBrowserTest, SameOriginRefererReachesTheServer)
{
    server.route("/MapClick.php",
                 LoopbackResponse::text("<html><title>Forecast</title><body>ok</body></html>", "text/html"));
    const QUrl url(server.baseUrl() + QStringLiteral("/MapClick.php?lat=32.7&lon=-96.8&unit=1"));
    WebBrowser::NavigateWithReferer(view, url, QStringLiteral("Nimbora ") + server.baseUrl() + u'/');
    ASSERT_TRUE(waitForLoad(view));
    const auto requests = server.requestsStartingWith("/MapClick.php");
    // This is an ASSERT because requests[0] below would be out of range if no request arrived.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].target, QByteArray("/MapClick.php?lat=32.7&lon=-96.8&unit=1"));
    EXPECT_EQ(requests[0].header("referer"), (server.baseUrl() + u'/').toUtf8());
}

// A foreign referer is left off rather than blocking the navigation: the page still loads, and its
// single request carries no referer header.
TEST_F(WebBrowserTest, ForeignRefererIsDroppedAndThePageStillLoads)
{
    server.route("/MapClick.php", LoopbackResponse::text("<html><body>ok</body></html>", "text/html"));
    WebBrowser::NavigateWithReferer(view, QUrl(server.baseUrl() + QStringLiteral("/MapClick.php")),
                                    QStringLiteral("Nimbora https://nimbora.app/"));
    ASSERT_TRUE(waitForLoad(view));
    const auto requests = server.requestsStartingWith("/MapClick.php");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_FALSE(requests[0].hasHeader("referer"));
}

// The filter records link clicks and returns false for any URL containing alert.txt, which cancels
// that navigation. The first link is therefore cancelled and the second is followed.
TEST_F(WebBrowserTest, NavigationFilterSeesLinkClicksAndCanCancelThem)
{
    server.route("/page.html", LoopbackResponse::text("<html><body><a id=a href=\"/Temp/alert.txt\">alert</a>"
                                                      "<a id=b href=\"/other.html\">other</a></body></html>",
                                                      "text/html"));
    server.route("/other.html", LoopbackResponse::text("<html><body>other</body></html>", "text/html"));
    QList<QUrl> seen;
    static_cast<WebPage*>(view->page())
        ->setNavigationFilter([&](const QUrl& url, QWebEnginePage::NavigationType type) {
            if (type == QWebEnginePage::NavigationTypeLinkClicked)
                seen << url;
            return !url.toString().contains(QStringLiteral("alert.txt"));
        });
    view->load(QUrl(server.baseUrl() + QStringLiteral("/page.html")));
    ASSERT_TRUE(waitForLoad(view));

    evaluate(view, QStringLiteral("document.getElementById('a').click()"));
    // The click reaches the filter asynchronously, so the test polls until the one cancelled URL
    // is recorded.
    ASSERT_TRUE(WaitUntil([&] { return seen.size() == 1; }));
    EXPECT_TRUE(seen[0].toString().endsWith(QStringLiteral("/Temp/alert.txt")));
    EXPECT_TRUE(server.requestsStartingWith("/Temp/").isEmpty())
        << "a cancelled navigation never reaches the server";
    // After the cancel, the view is still on page.html.
    EXPECT_TRUE(view->url().toString().endsWith(QStringLiteral("/page.html")));

    evaluate(view, QStringLiteral("document.getElementById('b').click()"));
    // Only a permitted click starts a real load, so here waitForLoad has a loadFinished to wait
    // for.
    ASSERT_TRUE(waitForLoad(view));
    EXPECT_TRUE(view->url().toString().endsWith(QStringLiteral("/other.html")));
}

TEST_F(WebBrowserTest, NewWindowsAreRefused)
{
    server.route("/page.html", LoopbackResponse::text("<html><body>x</body></html>", "text/html"));
    view->load(QUrl(server.baseUrl() + QStringLiteral("/page.html")));
    ASSERT_TRUE(waitForLoad(view));
    // window.open gives null inside the page when the view refuses to make a new window.
    EXPECT_EQ(evaluate(view, QStringLiteral("window.open('/page.html') === null")).toBool(), true);
}

TEST_F(WebBrowserTest, AdMarkupIsStrippedFromFramesOnly)
{
    // The filter is installed before the load. The frame mixes ad words in varied case with 'keep
    // this', while the top page contains 'Skyscraper top', which must stay.
    WebBrowser::InstallAdFilter(view);
    server.route("/top.html", LoopbackResponse::text("<html><body><p id=top>Skyscraper top</p><iframe id=f "
                                                     "src=\"/frame.html\"></iframe></body></html>",
                                                     "text/html"));
    server.route("/frame.html",
                 LoopbackResponse::text("<html><body><p>SKYSCRAPER banner from AD.DoubleClick.net movie.SWF "
                                        "/RealMedia/ads/adstream_mjx.ads/ keep this</p></body></html>",
                                        "text/html"));
    view->load(QUrl(server.baseUrl() + QStringLiteral("/top.html")));
    ASSERT_TRUE(waitForLoad(view));
    QString frameText;
    // The result of WaitUntil is not asserted, so a timeout shows up in the checks below, which
    // print the frame text.
    WaitUntil([&] {
        frameText =
            evaluate(view, QStringLiteral("document.getElementById('f').contentDocument.body.innerText"))
                .toString();
        return frameText.contains(QStringLiteral("keep this")) &&
               !frameText.contains(QStringLiteral("banner from AD"));
    });
    // These checks ignore case because the frame's ad words were written in mixed case.
    EXPECT_FALSE(frameText.contains(QStringLiteral("skyscraper"), Qt::CaseInsensitive))
        << frameText.toStdString();
    EXPECT_FALSE(frameText.contains(QStringLiteral("doubleclick"), Qt::CaseInsensitive));
    EXPECT_FALSE(frameText.contains(QStringLiteral(".swf"), Qt::CaseInsensitive));
    EXPECT_FALSE(frameText.contains(QStringLiteral("RealMedia"), Qt::CaseInsensitive));
    EXPECT_TRUE(frameText.contains(QStringLiteral("keep this")));
    EXPECT_EQ(evaluate(view, QStringLiteral("document.getElementById('top').innerText")).toString(),
              QStringLiteral("Skyscraper top"));
}

TEST_F(WebBrowserTest, MissingLocalPageSaysThereIsNoDataYet)
{
    // The conditions page was never written in the fresh data folder. The load still succeeds, and
    // the page shows a 'No weather data yet' notice.
    WebBrowser::Load(view, PageAddress::ForFile(data.path() + QStringLiteral("Html/conditions.html")));
    ASSERT_TRUE(waitForLoad(view));
    EXPECT_TRUE(evaluate(view, QStringLiteral("document.body.innerText"))
                    .toString()
                    .contains(QStringLiteral("No weather data yet")));
}

// Writes a forecast page with a city name and no periods, shows the view and loads the page. It
// then clicks the link inside #printer and passes once a QPrintDialog becomes the active modal
// widget.
TEST_F(WebBrowserTest, ForecastPagePrinterOpensThePrintDialog)
{
    ForecastPeriods periods;
    ForecastPageInput input;
    input.cityName = QStringLiteral("Tulsa, OK");
    const QString page = data.path() + QStringLiteral("Html/forecast.html");
    ASSERT_TRUE(QDir().mkpath(data.path() + QStringLiteral("Html")));
    ASSERT_TRUE(ForecastPage::Write(page, periods, input));
    view->show();
    WebBrowser::Load(view, PageAddress::ForFile(page));
    ASSERT_TRUE(waitForLoad(view));

    // The dialog is modal: note it and cancel it, so the click returns.
    bool dialogShown = false;
    // The timer keeps firing inside the modal dialog's own event loop every 30 ms. It rejects the
    // first print dialog it finds, which lets the click return.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            dialogShown = true;
            dialog->reject();
        }
    });
    answer.start(30);
    evaluate(view, QStringLiteral("document.querySelector('#printer a').click()"));
    EXPECT_TRUE(WaitUntil([&] { return dialogShown; })) << "the printer picture did nothing";
}

TEST_F(WebBrowserTest, RadarPageAsksTheRadarServiceAndSaysWhenThePictureFails)
{
    // The installed radar template is copied into the test folder so that WriteLocalRadarPage can
    // build the page from it there.
    QFile installed(QStringLiteral(NIMBORA_SOURCE_DATA_DIR "/Html/templates/local_radar.html"));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    data.writeFile(QStringLiteral("Html/templates/local_radar.html"), installed.readAll());
    // Points the Radar service address at the loopback server so the page asks it for the loop
    // picture. The 40x30 green PNG built below is what the server sends back.
    ASSERT_TRUE(ServiceAddresses::SetAddress(QStringLiteral("Radar"), server.baseUrl()));
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    picture.save(&png, "PNG");

    struct Case
    {
        const char* label;
        bool served;
        bool pictureShown;
    };
    const Case cases[] = {
        {.label = "picture served", .served = true, .pictureShown = true},
        {.label = "picture missing", .served = false, .pictureShown = false},
    };
    // Each case serves either the PNG or a 404 at the loop path, rewrites and reloads the page,
    // and checks that exactly one more request reached the server.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        server.route(QStringLiteral("/ridge/standard/CONUS_loop.gif"),
                     c.served ? LoopbackResponse::text(png.data(), "image/png")
                              : LoopbackResponse::error(404));
        // The count is taken before loading because the server keeps the requests from earlier
        // cases.
        const int asked = server.requestsTo(QStringLiteral("/ridge/standard/CONUS_loop.gif")).size();
        QString error;
        ASSERT_TRUE(PageFiles::WriteLocalRadarPage(QSize(640, 480), QStringLiteral("TSA"),
                                                   QStringLiteral("36.1"), QStringLiteral("-95.9"), &error))
            << error.toStdString();
        WebBrowser::Load(view, PageAddress::ForFile(data.path() + QStringLiteral("Html/local_radar.html")));
        ASSERT_TRUE(waitForLoad(view));
        EXPECT_EQ(server.requestsTo(QStringLiteral("/ridge/standard/CONUS_loop.gif")).size(), asked + 1)
            << "the radar picture was not asked of the [Services] Radar host";
        // The page runs no script: the picture object shows its content (the notice) instead
        // of the picture exactly when the picture fails.
        const QString state = QStringLiteral(
            "(function(){var i=document.getElementById('loop'),u=document.getElementById('unavailable');"
            "return [i.offsetWidth > 0 && u.offsetHeight == 0,"
            "u.offsetHeight > 0, getComputedStyle(u).color].join('|');})()");
        // Polls until the layout reaches the expected state, and prints the last state if it never
        // does.
        EXPECT_TRUE(WaitUntil([&] {
            return evaluate(view, state).toString().startsWith(c.pictureShown ? "true|false" : "false|true");
        })) << evaluate(view, state).toString().toStdString();
        if (!c.pictureShown) {
            EXPECT_TRUE(evaluate(view, QStringLiteral("document.body.innerText"))
                            .toString()
                            .contains(QStringLiteral("Radar picture unavailable")));
            // Light text on the page's near-black background.
            EXPECT_EQ(evaluate(view, state).toString().section(u'|', 2),
                      QStringLiteral("rgb(232, 238, 246)"));
        }
    }
}

} // namespace
