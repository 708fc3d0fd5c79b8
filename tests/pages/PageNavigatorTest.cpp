/*
 * Tests PageNavigator through two fakes. FakeView records each request made to the window as a
 * line of text, in call order. FakeState supplies the weather record, office code, units, update
 * result and alert state. A TestDataFolder holds the templates that pages are built from, and the
 * written pages are read back from it to check the order of view calls, alert acknowledgement, the
 * browser address, and that the story and radar pages keep downloaded values as escaped text.
 * MeteogramTest points the Forecast service at a loopback HTTP server to check how the picture
 * address is extracted and downloaded, the size limit and the failure cases.
 */
#include "pages/PageNavigator.h"
#include "base/ErrorLog.h"
#include "pages/IPageView.h"
#include "pages/Meteogram.h"
#include "pages/PageFiles.h"
#include "weather/NOAAWeather.h"

#include "support/LoopbackHttpServer.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

// Records what navigation asks of the window.
class FakeView : public IPageView
{
public:
    int page = 0;
    // Each request the navigator makes is appended here, so the tests compare both which calls
    // happen and their order.
    QStringList calls;
    // Returned by createPageBrowser; the radar test shows that it becomes the template's width and
    // height.
    QSize browserSize{640, 480};
    bool fullScreen = false;
    bool addressEnabled = false;
    bool pictureMenu = false;
    bool maximized = false;
    QString lastReferer;

    void setActivePage(int index) override
    {
        page = index;
        calls << QStringLiteral("page %1").arg(index);
    }
    int activePage() const override { return page; }
    void loadConditionsBrowser(const QUrl& url) override { calls << "conditions " + url.fileName(); }
    void loadAlertBrowser(const QUrl& url) override { calls << "alert " + url.fileName(); }
    QSize createPageBrowser(int pageIndex) override
    {
        calls << QStringLiteral("browser on %1").arg(pageIndex);
        return browserSize;
    }
    void loadPageBrowser(const QUrl& url) override { calls << "load " + url.fileName(); }
    void navigatePageBrowserWithReferer(const QUrl& url, const QString& referer) override
    {
        calls << "navigate " + url.toString();
        lastReferer = referer;
    }
    void setAddressBarEnabled(bool enabled) override { addressEnabled = enabled; }
    void setPictureMenuEnabled(bool enabled) override { pictureMenu = enabled; }
    // When true, opening the browser page maximizes the window, as the browser test checks.
    bool browserFullScreenChecked() const override { return fullScreen; }
    void maximizeWindow() override { maximized = true; }
};

class FakeState : public IPageState
{
public:
    TNOAAWeather record;
    QString officeCode = QStringLiteral("FWD");
    bool metric = false;
    bool failed = false;
    QString alertFile;
    bool unseen = false;
    // Counts acknowledgeAlert calls; each call also clears unseen, so a second click finds nothing
    // to acknowledge.
    int acknowledged = 0;

    const TNOAAWeather& weather() const override { return record; }
    QString site() const override { return officeCode; }
    bool useMetric() const override { return metric; }
    bool updateFailed() const override { return failed; }
    QString alertFilePath() const override { return alertFile; }
    bool alertUnseen() const override { return unseen; }
    void acknowledgeAlert() override
    {
        ++acknowledged;
        unseen = false;
    }
};

class PageNavigatorTest : public ::testing::Test
{
protected:
    TestDataFolder data;
    FakeView view;
    FakeState state;
    // Declared after view and state, so both are constructed before nav receives them.
    PageNavigator nav{view, state};
};

TEST_F(PageNavigatorTest, EachButtonShowsItsPageAndLoadsItsFile)
{
    // The radar button needs this template; without it no page is written or loaded, as
    // MissingRadarTemplateWritesNoPage shows.
    data.writeFile(QStringLiteral("Html/templates/local_radar.html"), "radar");
    const struct
    {
        int tag;
        QStringList calls;
    } cases[] = {
        {0, {"page 0", "conditions conditions.html"}},
        {1, {"page 1", "browser on 1", "load forecast.html"}},
        {2, {"browser on 2", "load plotter.html", "page 2"}},
        {3, {"browser on 3", "load story.html", "page 3"}},
        {4, {"browser on 4", "load local_radar.html", "page 4"}},
        {5, {"page 5"}},
        {7, {"page 7", "alert noalerts.html"}},
    };
    for (const auto& c : cases) {
        view.calls.clear();
        nav.PageButtonClick(c.tag);
        EXPECT_EQ(view.calls, c.calls) << "tag " << c.tag;
        EXPECT_EQ(view.page, c.tag);
        // Only the images page enables the picture menu, so every other click must turn it off
        // again.
        EXPECT_EQ(view.pictureMenu, c.tag == ImagesPage) << "tag " << c.tag;
        EXPECT_FALSE(view.addressEnabled);
    }
}

TEST_F(PageNavigatorTest, FailedUpdateKeepsTheLastConditionsPage)
{
    // When the last update failed, the conditions page is shown but not reloaded, so its previous
    // content stays.
    state.failed = true;
    nav.PageButtonClick(ConditionsPage);
    EXPECT_EQ(view.calls, QStringList{"page 0"});
}

TEST_F(PageNavigatorTest, AlertsButtonAcknowledgesOnlyAnUnseenAlert)
{
    state.alertFile = data.path() + QStringLiteral("Temp/alert.txt");
    // With no unseen alert, the alert file loads but nothing is acknowledged.
    nav.PageButtonClick(AlertsPage);
    EXPECT_EQ(view.calls.last(), QStringLiteral("alert alert.txt"));
    EXPECT_EQ(state.acknowledged, 0);

    state.unseen = true;
    nav.PageButtonClick(ForecastPage);
    EXPECT_EQ(state.acknowledged, 0) << "only the Alerts page acknowledges";
    nav.PageButtonClick(AlertsPage);
    EXPECT_EQ(state.acknowledged, 1);
    EXPECT_FALSE(state.unseen);

    // With no alert file, acknowledgement is skipped even though unseen is set; the first test
    // shows that noalerts.html is loaded instead.
    state.unseen = true;
    state.alertFile.clear();
    nav.PageButtonClick(AlertsPage);
    EXPECT_EQ(state.acknowledged, 1) << "no alert file, nothing to acknowledge";
}

TEST_F(PageNavigatorTest, BrowserPageOpensForecastAddressOrStartUrl)
{
    // With no coordinates, the browser opens the start address, and the referer begins with the
    // program's name.
    nav.PageButtonClick(BrowserPage);
    EXPECT_EQ(view.calls.last(), "navigate " + nav.browserStartUrl());
    EXPECT_TRUE(view.addressEnabled);
    EXPECT_TRUE(view.lastReferer.startsWith(QStringLiteral("Nimbora ")));
    EXPECT_FALSE(view.maximized);

    state.record.Latitude = QStringLiteral("32.78");
    state.record.Longitude = QStringLiteral("-96.8");
    state.metric = true;
    view.fullScreen = true;
    // Once both coordinates are set, the forecast page address is built, and metric units add
    // unit=1.
    nav.PageButtonClick(BrowserPage);
    EXPECT_TRUE(view.calls.last().endsWith(QStringLiteral("/MapClick.php?lat=32.78&lon=-96.8&unit=1")))
        << view.calls.last().toStdString();
    EXPECT_TRUE(view.maximized);

    // A missing longitude alone is enough to fall back to the start address, which
    // setBrowserStartUrl has just replaced.
    state.record.Longitude.clear();
    nav.setBrowserStartUrl(QStringLiteral("https://forecast.example/more"));
    nav.PageButtonClick(BrowserPage);
    EXPECT_EQ(view.calls.last(), QStringLiteral("navigate https://forecast.example/more"));
}

TEST_F(PageNavigatorTest, AreaPageShowsTheOfficeImage)
{
    nav.PageButtonClick(AreaPage);
    // The page is split on CR LF, and the trailing line end leaves an empty last element, hence 12
    // parts for 11 lines.
    const QStringList lines =
        QString::fromUtf8(data.readFile(QStringLiteral("Html/story.html"))).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 12); // eleven lines and the final line end
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\"")));
    EXPECT_EQ(lines[1], QStringLiteral("<html><head><title>Image Viewer</title>"));
    // The office code from state fills wfo, and the ampersands between parameters are written as
    // &amp;.
    EXPECT_TRUE(lines[8].endsWith(QStringLiteral("/FXC/make_img.php?wfo=FWD&amp;size=1&amp;img=1\" />")))
        << lines[8].toStdString();
    EXPECT_EQ(lines[10], QStringLiteral("</body></html>"));
}

TEST_F(PageNavigatorTest, RadarTemplateIsFilledInAnyLetterCase)
{
    // Placeholders match in any letter case and every occurrence is replaced, so both {[WIDTH]}
    // and the trailing {[width]} become 812.
    data.writeFile(
        QStringLiteral("Html/templates/local_radar.html"),
        "<img width={[WIDTH]} height={[height]} src=\"x?s={[StaId]}&a={[lat]},{[LON]}\">{[width]}");
    state.record.Latitude = QStringLiteral("32.78");
    state.record.Longitude = QStringLiteral("-96.8");
    // createPageBrowser returns this size, which fills the width and height placeholders.
    view.browserSize = QSize(812, 455);
    nav.PageButtonClick(RadarPage);
    EXPECT_EQ(data.readFile(QStringLiteral("Html/local_radar.html")),
              QByteArray("<img width=812 height=455 src=\"x?s=FWD&a=32.78,-96.8\">812"));
}

TEST_F(PageNavigatorTest, DownloadedValuesStayTextInPagesAndInsideTheirParameter)
{
    data.writeFile(QStringLiteral("Html/templates/local_radar.html"),
                   "<p>office {[staid]} at {[lat]}, {[lon]}</p><a href=\"x?s={[staid]}\">x</a>");
    // The radar page HTML-escapes each value: a quote becomes &quot;, an apostrophe &#39; and
    // angle brackets &lt;/&gt;. The area address instead percent-encodes the office code, so &, =
    // and # stay inside wfo rather than starting new parameters; for example FWD&img=0# becomes
    // FWD%26img%3D0%23.
    const struct
    {
        const char* name;
        const char* site;
        const char* latitude;
        const char* longitude;
        const char* radarPage;   // expected Html/local_radar.html
        const char* areaAddress; // expected end of the area picture's address in Html/story.html
    } cases[] = {
        {"markup in every value", "FWD\"><script src=http://evil.test/x.js></script>",
         "<img src=x onerror=alert(1)>", "-96.8' onmouseover='x",
         "<p>office FWD&quot;&gt;&lt;script src=http://evil.test/x.js&gt;&lt;/script&gt; at &lt;img src=x "
         "onerror=alert(1)&gt;, -96.8&#39; onmouseover=&#39;x</p><a "
         "href=\"x?s=FWD&quot;&gt;&lt;script src=http://evil.test/x.js&gt;&lt;/script&gt;\">x</a>",
         "/FXC/"
         "make_img.php?wfo=FWD%22%3E%3Cscript%20src%3Dhttp%3A%2F%2Fevil.test%2Fx.js%3E%3C%2Fscript%3E&amp;"
         "size=1&amp;img=1\" />"},
        {"extra parameters in the office code", "FWD&img=0#", "32.78", "-96.8",
         "<p>office FWD&amp;img=0# at 32.78, -96.8</p><a href=\"x?s=FWD&amp;img=0#\">x</a>",
         "/FXC/make_img.php?wfo=FWD%26img%3D0%23&amp;size=1&amp;img=1\" />"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state.officeCode = QString::fromUtf8(c.site);
        state.record.Latitude = QString::fromUtf8(c.latitude);
        state.record.Longitude = QString::fromUtf8(c.longitude);
        nav.PageButtonClick(RadarPage);
        EXPECT_EQ(data.readFile(QStringLiteral("Html/local_radar.html")), QByteArray(c.radarPage));
        nav.PageButtonClick(AreaPage);
        const QByteArray story = data.readFile(QStringLiteral("Html/story.html"));
        EXPECT_TRUE(story.contains(QByteArray(c.areaAddress))) << story.toStdString();
        // No raw script tag may reach the story page in either case.
        EXPECT_FALSE(story.contains("<script"));
    }
}

TEST_F(PageNavigatorTest, ImagePageShowsOnlyWebPictures)
{
    const struct
    {
        const char* address;
        const char* source;
    } cases[] = {
        {"https://www.example.test/img.png?a=1&b=2", "https://www.example.test/img.png?a=1&amp;b=2"},
        {"javascript:alert(1)", "#"},
        {"file:///etc/hostname", "#"},
        {"http://x.test/\" onerror=\"alert(1)", "http://x.test/&quot; onerror=&quot;alert(1)"},
    };
    for (const auto& c : cases) {
        // WriteImagePage is called statically and writes Html/story.html in the data folder. It
        // returns true even when the address is replaced by "#".
        ASSERT_TRUE(PageFiles::WriteImagePage(QString::fromUtf8(c.address), QStringLiteral("story.html")));
        const QByteArray page = data.readFile(QStringLiteral("Html/story.html"));
        EXPECT_TRUE(page.contains("<img src=\"" + QByteArray(c.source) + "\" />")) << c.address;
    }
}

TEST_F(PageNavigatorTest, MissingRadarTemplateWritesNoPage)
{
    // ShowPage takes the page name. With no radar template it returns false, writes no page and
    // asks the view to load nothing.
    EXPECT_FALSE(nav.ShowPage(QStringLiteral("LOCALRADAR")));
    EXPECT_FALSE(QFile::exists(data.path() + QStringLiteral("Html/local_radar.html")));
    EXPECT_FALSE(view.calls.contains(QStringLiteral("load local_radar.html")));
}

class MeteogramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Points the Forecast service at the loopback server, so addresses built from the settings
        // reach it.
        data.writeFile(QStringLiteral("settings.ini"),
                       ("[Services]\r\nForecast=" + server.baseUrl() + "\r\n").toUtf8());
        // The page getter is set through a static call, so it outlives each test; an empty one is
        // set here so every test starts from the same state.
        Meteogram::SetPageGetter({});
    }
    TestDataFolder data;
    LoopbackHttpServer server;
};

TEST_F(MeteogramTest, PictureAddressTakesTheTextUpToTheQuote)
{
    // The address starts at the picture path inside src and ends at the closing quote. Any &amp;
    // is turned back into &, and the path is appended to the base after a slash.
    EXPECT_EQ(
        Meteogram::PictureAddress(QStringLiteral("<img src=\"meteograms/Plotter.php?lat=1&amp;lon=2\" x>"),
                                  QStringLiteral("https://f")),
        QStringLiteral("https://f/meteograms/Plotter.php?lat=1&lon=2"));
    // Text without a graph path gives an empty address.
    EXPECT_EQ(Meteogram::PictureAddress(QStringLiteral("no graph"), QStringLiteral("https://f")), QString());
    // Without a closing quote, the result stops at "meteograms" rather than taking the whole file
    // name.
    EXPECT_EQ(Meteogram::PictureAddress(QStringLiteral("meteograms/x.png"), QStringLiteral("https://f")),
              QStringLiteral("https://f/meteograms"));
}

TEST_F(MeteogramTest, GraphLandsInTempPlotterPng)
{
    // An 8-byte PNG signature followed by "fake"; the explicit length keeps all 12 bytes.
    const QByteArray png("\x89PNG\r\n\x1a\nfake", 12);
    server.route("/MapClick.php",
                 LoopbackResponse::text(
                     "<html><img src=\"meteograms/Plotter.php?lat=32&amp;lon=-96\"></html>", "text/html"));
    server.route("/meteograms/Plotter.php", LoopbackResponse::text(png, "image/png"));
    // Builds the graphical forecast address from the latitude, the longitude and the metric flag;
    // false gives unit=0.
    const QString page =
        PageNavigator::GraphicalForecastAddress(QStringLiteral("32"), QStringLiteral("-96"), false);
    EXPECT_TRUE(
        page.endsWith(QStringLiteral("/MapClick.php?lat=32&lon=-96&smap=1&unit=0&lg=en&FcstType=graphical")));
    // Fetches the page, extracts the picture address and downloads the picture to
    // Temp/plotter.png.
    ASSERT_TRUE(Meteogram::FetchMeteogram(page));
    EXPECT_EQ(data.readFile(QStringLiteral("Temp/plotter.png")), png);
    const auto pictures = server.requestsStartingWith("/meteograms/");
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0].target, QByteArray("/meteograms/Plotter.php?lat=32&lon=-96"));
    // Exactly one picture request is made, with &amp; decoded to &, and no referer header is sent.
    EXPECT_FALSE(pictures[0].hasHeader("referer"));
}

TEST_F(MeteogramTest, PageWithoutGraphLeavesThePictureAlone)
{
    data.writeFile(QStringLiteral("Temp/plotter.png"), "old");
    server.route("/MapClick.php", LoopbackResponse::text("<html>nothing to see</html>", "text/html"));
    // When the page has no graph, the result is false and the earlier picture file is kept
    // unchanged.
    EXPECT_FALSE(Meteogram::FetchMeteogram(server.baseUrl() + QStringLiteral("/MapClick.php?lat=1")));
    EXPECT_EQ(data.readFile(QStringLiteral("Temp/plotter.png")), QByteArray("old"));
}

TEST_F(MeteogramTest, OversizedPictureIsRefusedAndLeavesNoFile)
{
    // 600 MB announced, or sent without a length: the download stops at the picture limit.
    ErrorLog::Open(data.path() + QStringLiteral("error.log"));
    for (const bool declared : {true, false}) {
        SCOPED_TRACE(declared ? "Content-Length" : "no length");
        // Serves 600 MB with or without Content-Length, so the download must be stopped both when
        // the size is announced and when it is only counted while arriving.
        server.route("/huge.png", LoopbackResponse::flood(600LL * 1024 * 1024, declared));
        const QString target = data.path() + QStringLiteral("Temp/plotter.png");
        EXPECT_FALSE(Meteogram::DownloadToFile(server.url("/huge.png"), target, 60000));
        EXPECT_FALSE(QFile::exists(target));
        // 33554432 is 32 × 1024 × 1024, the picture limit named in the log.
        EXPECT_TRUE(
            data.readFile(QStringLiteral("error.log")).contains("Reply larger than 33554432 bytes refused"));
    }
    ErrorLog::Close();
}

TEST_F(MeteogramTest, MissingPictureIsReportedAsFailure)
{
    // No route serves gone.png, so its download fails and FetchMeteogram returns false.
    server.route("/MapClick.php", LoopbackResponse::text("<img src=\"meteograms/gone.png\">", "text/html"));
    EXPECT_FALSE(Meteogram::FetchMeteogram(server.baseUrl() + QStringLiteral("/MapClick.php")));
}

} // namespace
