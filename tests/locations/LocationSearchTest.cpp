// The location search end to end: a real browser page drives the loopback site double's
// search form and reads its answer pages.
#include "PlacesFixture.h"
#include "SearchSiteDouble.h"

#include "config/CityList.h"
#include "config/IniFile.h"
#include "locations/ILocationSearchView.h"
#include "locations/LocationSearch.h"
#include "locations/PlacesTable.h"
#include "locations/SearchDriverPage.h"
#include "weather/Http.h"

#include <functional>
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

// Stands in for the window. Getters return fields the test sets, and setters plus the result and
// message calls record what LocationSearch wrote, so each test can read back every change.
class FakeView : public ILocationSearchView
{
public:
    QString searchText() const override { return search; }
    QString friendlyName() const override { return friendly; }
    void setFriendlyName(const QString& text) override { friendly = text; }
    QString sunCity() const override { return sun; }
    void setSunCity(const QString& text) override { sun = text; }
    QString radarAddress() const override { return radar; }
    void clearResults() override { results.clear(); }
    void addResult(const QString& name) override { results << name; }
    int resultCount() const override { return int(results.size()); }
    void setSearching(bool s) override { searchingChanges << s; }
    void showMessage(const QString& text) override { messages << text; }
    void showError(const QString& text) override { errors << text; }

    QString search;
    QString friendly;
    // Starts with a stale value so a test can see whether a search replaced it or left it.
    QString sun = QStringLiteral("stale sun city");
    // SaveSearchResult() copies this into LocationSearchResult.Radar.
    QString radar = QStringLiteral("http://radar.example/r.gif");
    QStringList results;
    QStringList messages;
    QStringList errors;
    QList<bool> searchingChanges;
};

class LocationSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // LocationSearchResult is shared by every test, so it is reset before each one. The online
        // override of 1 makes the search act as if online, and TearDown sets it back to -1 for
        // later tests.
        LocationSearchResult = CityRecord();
        Http::SetOnlineOverride(1);
        search.setResultWaitSeconds(0); // failures wait for a result that never comes
    }
    void TearDown() override { Http::SetOnlineOverride(-1); }

    QString forecastAddress(const char* query) const
    {
        return site.baseUrl() + QStringLiteral("/MapClick.php?") + QString::fromLatin1(query);
    }

    // The declaration order creates the site double and the view before search, which is given the
    // view's address. Members are destroyed in reverse order, so search goes before the view it
    // points at.
    SearchSiteDouble site;
    FakeView view;
    LocationSearch search{&view};
};

TEST_F(LocationSearchTest, FindsSeattleThroughTheSiteForm)
{
    view.search = QStringLiteral("Seattle, WA");
    // One run must submit the form once and fill both the friendly name and the sun city from the
    // site's "City, ST" name. It must also report no message and switch searching on, then off.
    search.RunLocationSearch(true);

    EXPECT_EQ(site.searches(), QStringList{QStringLiteral("Seattle, WA")});
    EXPECT_EQ(view.results, QStringList{QStringLiteral("Seattle, WA")});
    EXPECT_EQ(view.friendly, QStringLiteral("Seattle, WA"));
    EXPECT_EQ(view.sun, QStringLiteral("Seattle, WA"));
    EXPECT_TRUE(view.messages.isEmpty()) << view.messages.join(u'|').toStdString();
    EXPECT_EQ(LocationSearchResult.CityCode, forecastAddress("lat=47.6&lon=-122.3"));
    EXPECT_EQ(LocationSearchResult.NoaaCity, QStringLiteral("Seattle, WA"));
    EXPECT_EQ(LocationSearchResult.Site, QStringLiteral("PQR")); // from the served page's office link
    EXPECT_EQ(view.searchingChanges, (QList<bool>{true, false}));

    // SaveSearchResult() takes City from the friendly name, SunCity from the sun city and Radar
    // from the view's radar address. Afterwards the search result counts as accepted.
    view.sun = QStringLiteral("Seattle, WA");
    view.friendly = QStringLiteral("Home");
    search.SaveSearchResult();
    EXPECT_EQ(LocationSearchResult.City, QStringLiteral("Home"));
    EXPECT_EQ(LocationSearchResult.SunCity, QStringLiteral("Seattle, WA"));
    EXPECT_EQ(LocationSearchResult.Radar, QStringLiteral("http://radar.example/r.gif"));
    EXPECT_TRUE(CityList::IsSearchResultAccepted(true));
}

TEST_F(LocationSearchTest, StationPageGivesNameAndZone)
{
    site.setAnswer(QString::fromLatin1(kDallasAnswer));
    // "OLD" lets the test tell a kept Site from one the answer would set. The station's name keeps
    // its trailing space in both the result list and NoaaCity.
    LocationSearchResult.Site = QStringLiteral("OLD");
    view.search = QStringLiteral("75235");
    search.RunLocationSearch(false);

    EXPECT_EQ(view.results, QStringList{QStringLiteral("Dallas Love Field ")});
    EXPECT_EQ(LocationSearchResult.Zone, QStringLiteral("KDAL"));
    EXPECT_EQ(LocationSearchResult.NoaaCity, QStringLiteral("Dallas Love Field "));
    EXPECT_EQ(LocationSearchResult.CityCode, forecastAddress("lat=32.8&lon=-96.8"));
    EXPECT_EQ(LocationSearchResult.Site, QStringLiteral("OLD")); // left as it was
}

TEST_F(LocationSearchTest, CityNameAnswerGivesPlaceOfficeAndCoordinates)
{
    // Unlike the station answer, a city-name answer fills Site and Zone as well as the
    // coordinates.
    site.setAnswer(QString::fromLatin1(kFresnoCityNameAnswer));
    view.search = QStringLiteral("Fresno, CA");
    search.RunLocationSearch(false);

    EXPECT_EQ(view.results, QStringList{QStringLiteral("Fresno, CA")});
    EXPECT_EQ(LocationSearchResult.CityCode, forecastAddress("lat=36.7477&lon=-119.772"));
    EXPECT_EQ(LocationSearchResult.NoaaCity, QStringLiteral("Fresno, CA"));
    EXPECT_EQ(LocationSearchResult.Site, QStringLiteral("HNX"));
    EXPECT_EQ(LocationSearchResult.Zone, QStringLiteral("KFAT"));
    EXPECT_TRUE(view.messages.isEmpty()) << view.messages.join(u'|').toStdString();
}

TEST_F(LocationSearchTest, SearchTextArrivesAsDataAndRunsNothing)
{
    // The texts hold quotes, script tags, backslashes, template syntax, the Unicode line and
    // paragraph separators and a non-ASCII letter. Each must reach the site double exactly as
    // typed and give one result, and no page dialog may have been suppressed.
    const QStringList texts = {
        QStringLiteral("\"); alert(1); (\""),
        QStringLiteral("'); alert(2); ('"),
        QStringLiteral("</script><script>alert(3)</script>"),
        QStringLiteral("back\\slash\\\"quote ${alert(4)} `x`"),
        QString::fromUtf8("line\u2028sep\u2029Cañon"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        view.search = text;
        // Results are cleared for each text so the size check counts only this search.
        // site.searches() keeps growing and must end with one search per text.
        view.results.clear();
        search.RunLocationSearch(false);
        ASSERT_FALSE(site.searches().isEmpty());
        EXPECT_EQ(site.searches().constLast(), text);
        EXPECT_EQ(view.results.size(), 1);
    }
    EXPECT_EQ(site.searches().size(), texts.size());
    EXPECT_EQ(search.page()->suppressedDialogs(), 0);
}

TEST_F(LocationSearchTest, HomePageWithoutFormCannotFindLocation)
{
    // The home page lacks the form, so nothing is submitted, and searching is still switched back
    // off.
    site.removeForm();
    view.search = QStringLiteral("Seattle, WA");
    search.RunLocationSearch(true);
    EXPECT_EQ(view.messages, QStringList{QStringLiteral("Cannot Find Location..")});
    EXPECT_TRUE(view.results.isEmpty());
    EXPECT_TRUE(site.searches().isEmpty());
    EXPECT_EQ(view.searchingChanges, (QList<bool>{true, false}));
}

TEST_F(LocationSearchTest, AnswerWithoutAPlaceSaysNothingWasFound)
{
    // The answer goes to a page the test serves itself, which holds no place. The search is
    // submitted once, finds nothing, and the message quotes the search text.
    site.setAnswer(QStringLiteral("/notfound.html")); // the site's own "not found" page
    site.server.route(QStringLiteral("/notfound.html"),
                      LoopbackResponse::text("<html><body>Location not found</body></html>", "text/html"));
    view.search = QStringLiteral("Atlantis, XX");
    search.RunLocationSearch(false);
    EXPECT_EQ(site.searches(), QStringList{QStringLiteral("Atlantis, XX")});
    EXPECT_TRUE(view.results.isEmpty());
    EXPECT_EQ(view.messages, QStringList{QStringLiteral("No place found for \"Atlantis, XX\"")});
}

TEST_F(LocationSearchTest, DeadSiteCannotFindLocation)
{
    IniFile settings(site.data.path() + QStringLiteral("settings.ini"));
    // updateFile() writes the setting to disk before the search starts, and the search then takes
    // its forecast address from it. Here that address refuses connections.
    settings.writeString(QStringLiteral("Services"), QStringLiteral("Forecast"),
                         LoopbackHttpServer::refusedBaseUrl());
    settings.updateFile();
    view.search = QStringLiteral("Seattle, WA");
    search.RunLocationSearch(false);
    EXPECT_EQ(view.messages, QStringList{QStringLiteral("Cannot Find Location..")});
    EXPECT_TRUE(view.results.isEmpty());
}

// The installed places table stands in whenever the site gives no place, with the forecast
// address built from the place's coordinates as the site's answer is.
TEST_F(LocationSearchTest, PlacesTableAnswersWhenTheSiteCannot)
{
    QTemporaryDir tableDir;
    PlacesTable places;
    ASSERT_TRUE(places.load(WriteSmallPlacesTable(tableDir.path())));
    search.setPlacesTable(&places);
    struct Case
    {
        const char* name;
        // Returns the base the expected forecast address is built from. That is the double's own
        // base in most cases, but the dead address once the settings point there, because the
        // table's place is joined to whatever base the settings give.
        std::function<QString()> breakSite; // returns the forecast base the search then uses
        bool online = true;
        QStringList messages;
    };
    // Cases without .messages expect none, so the table's answer counts as a plain success; only
    // the offline case reports the missing connection.
    const Case cases[] = {
        {.name = "offline",
         .breakSite = [&] { return site.baseUrl(); },
         .online = false,
         .messages = {QStringLiteral("Internet Connection not available")}},
        {.name = "home page without a form",
         .breakSite =
             [&] {
                 site.removeForm();
                 return site.baseUrl();
             }},
        {.name = "site knows no such place",
         .breakSite =
             [&] {
                 site.setAnswer(QStringLiteral("/notfound.html"));
                 site.server.route(
                     QStringLiteral("/notfound.html"),
                     LoopbackResponse::text("<html><body>Location not found</body></html>", "text/html"));
                 return site.baseUrl();
             }},
        // Last: it points the settings at a dead address for good.
        {.name = "dead site",
         .breakSite =
             [&] {
                 const QString dead = LoopbackHttpServer::refusedBaseUrl();
                 IniFile settings(site.data.path() + QStringLiteral("settings.ini"));
                 settings.writeString(QStringLiteral("Services"), QStringLiteral("Forecast"), dead);
                 settings.updateFile();
                 return dead;
             }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the global result, so it is cleared for each one. Site is then set so
        // the check below can see it emptied.
        LocationSearchResult = CityRecord();
        LocationSearchResult.Site = QStringLiteral("OLD");
        view.messages.clear();
        const QString base = c.breakSite();
        Http::SetOnlineOverride(c.online ? 1 : 0);
        // The lower-case text still finds the table's place, which is reported in the table's
        // spelling, "Springfield, MO".
        view.search = QStringLiteral("springfield, mo");
        search.RunLocationSearch(false);
        EXPECT_EQ(view.results, QStringList{QStringLiteral("Springfield, MO")});
        EXPECT_EQ(view.friendly, QStringLiteral("Springfield, MO"));
        EXPECT_EQ(view.messages, c.messages);
        EXPECT_EQ(LocationSearchResult.CityCode,
                  base + QStringLiteral("/MapClick.php?lat=37.2153&lon=-93.2982"));
        EXPECT_EQ(LocationSearchResult.NoaaCity, QStringLiteral("Springfield, MO"));
        EXPECT_EQ(LocationSearchResult.Site, QString()); // nothing left of an earlier search
    }
}

// The sunrise/sunset city is filled from the found place, so a picked place needs no typing:
// the site's "City, ST" name, else the table's place for the search text (the suggestion the user
// picked), else nothing to guess from.
TEST_F(LocationSearchTest, SunCityComesFromTheFoundPlace)
{
    QTemporaryDir tableDir;
    PlacesTable places;
    ASSERT_TRUE(places.load(WriteSmallPlacesTable(tableDir.path())));
    search.setPlacesTable(&places);
    struct Case
    {
        const char* name;
        // A null answer leaves the site answering as the previous case set it. Only the first case
        // relies on the usual answer, and the last case is offline, so the site's answer does not
        // matter there.
        const char* siteAnswer; // nullptr: the site's usual answer (Seattle, WA)
        const char* searchText;
        bool online;
        const char* sunCity;
    };
    const Case cases[] = {
        {.name = "site names the city",
         .siteAnswer = nullptr,
         .searchText = "Seattle, WA",
         .online = true,
         .sunCity = "Seattle, WA"},
        {.name = "site names a station, the picked suggestion the city",
         .siteAnswer = kDallasAnswer,
         .searchText = "Springfield, MO",
         .online = true,
         .sunCity = "Springfield, MO"},
        {.name = "site names a station, nothing names the city",
         .siteAnswer = kDallasAnswer,
         .searchText = "75235",
         .online = true,
         .sunCity = ""},
        {.name = "offline, the table's place",
         .siteAnswer = nullptr,
         .searchText = "springfield, ma",
         .online = false,
         .sunCity = "Springfield, MA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.siteAnswer)
            site.setAnswer(QString::fromLatin1(c.siteAnswer));
        Http::SetOnlineOverride(c.online ? 1 : 0);
        view.search = QString::fromLatin1(c.searchText);
        // The sun city is reset for each case, so an empty expected value shows the search cleared
        // the field and did not just leave it.
        view.sun = QStringLiteral("left over");
        search.RunLocationSearch(false);
        ASSERT_EQ(view.results.size(), 1);
        EXPECT_EQ(view.sun, QLatin1String(c.sunCity));
    }
}

TEST_F(LocationSearchTest, SiteAnswerComesBeforeTheTable)
{
    QTemporaryDir tableDir;
    PlacesTable places;
    // The table and the site give different coordinates for Seattle. The expected address uses the
    // site's coordinates and its office PQR, so the site's answer wins when it has one.
    ASSERT_TRUE(places.load(WriteSmallPlacesTable(tableDir.path()))); // Seattle at 47.6062,-122.3321
    search.setPlacesTable(&places);
    view.search = QStringLiteral("Seattle, WA");
    search.RunLocationSearch(false);
    EXPECT_EQ(view.results, QStringList{QStringLiteral("Seattle, WA")});
    EXPECT_EQ(LocationSearchResult.CityCode, forecastAddress("lat=47.6&lon=-122.3"));
    EXPECT_EQ(LocationSearchResult.Site, QStringLiteral("PQR"));
}

TEST_F(LocationSearchTest, NeitherSiteNorTableKnowsThePlace)
{
    QTemporaryDir tableDir;
    PlacesTable places;
    ASSERT_TRUE(places.load(WriteSmallPlacesTable(tableDir.path())));
    search.setPlacesTable(&places);
    // The form is gone, and the loaded table has no such place. The search shows the message, adds
    // no result, and CityCode stays as SetUp left it.
    site.removeForm();
    view.search = QStringLiteral("Atlantis, XX");
    search.RunLocationSearch(false);
    EXPECT_EQ(view.messages, QStringList{QStringLiteral("Cannot Find Location..")});
    EXPECT_TRUE(view.results.isEmpty());
    EXPECT_TRUE(LocationSearchResult.CityCode.isEmpty());
}

TEST_F(LocationSearchTest, RefusedBeforeTheSiteIsAsked)
{
    struct Case
    {
        const char* name;
        bool online;
        QString text;
        QString message;
    };
    // Each refusal shows its own message first, then the generic failure.
    const Case cases[] = {
        {"offline", false, QStringLiteral("Seattle, WA"),
         QStringLiteral("Internet Connection not available")},
        {"empty text", true, QString(), QStringLiteral("Please Enter the City Name and Try again")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Http::SetOnlineOverride(c.online ? 1 : 0);
        // CityCode and the sun city are preset so the test can show a refused search changes
        // neither. No request reaches the server in either case.
        LocationSearchResult.CityCode = QStringLiteral("kept");
        view.messages.clear();
        view.search = c.text;
        search.RunLocationSearch(false);
        EXPECT_EQ(view.messages, (QStringList{c.message, QStringLiteral("Cannot Find Location..")}));
        EXPECT_EQ(LocationSearchResult.CityCode, QStringLiteral("kept"));
        EXPECT_EQ(view.sun, QStringLiteral("stale sun city"));
    }
    EXPECT_TRUE(site.server.requests().isEmpty());
}

TEST_F(LocationSearchTest, BadlyEscapedNameIsReportedAndAddsNothing)
{
    // The browser escapes a stray "%" in addresses it loads, so the page event is fed directly.
    search.OnSearchPageComplete(forecastAddress("lat=47.6&lon=-122.3&site=SEW&searchresult=Bad%2#.abc"),
                                QStringLiteral("<a href=\"obs.php?wfo=sew&amp;x=1\">office</a>"));
    // The "%2#" in the address cannot be decoded, so the handler shows one error and adds no
    // result. CityCode still gets the address with only lat and lon, and Site stays empty even
    // though the page links an office.
    EXPECT_EQ(view.errors, QStringList{QStringLiteral("Invalid HEX digit in URL")});
    EXPECT_TRUE(view.results.isEmpty());
    EXPECT_EQ(view.friendly, QString());
    EXPECT_EQ(LocationSearchResult.CityCode, forecastAddress("lat=47.6&lon=-122.3"));
    EXPECT_EQ(LocationSearchResult.Site, QString());

    // Nothing found: Save stores nothing.
    LocationSearchResult.City = QStringLiteral("before");
    search.SaveSearchResult();
    EXPECT_EQ(LocationSearchResult.City, QStringLiteral("before"));
}

// Both "until the page is complete" waits end at their bound when the site stalls.
TEST_F(LocationSearchTest, StalledSiteEndsAtTheWaitBounds)
{
    view.search = QStringLiteral("Seattle, WA");

    // The answer to the search stalls: the home page gets all the time it needs (busy machines),
    // the two waits after the click end at their short bounds.
    search.setPageWaits({10000, 10000, 300, 300, 10000});
    // The five bounds shorten only the third and fourth values, which the comment above ties to
    // the two waits after the click. The whole run must stay under 15 000 ms. stall() means the
    // submission is sent but never answered, and the count below shows it was sent once and not
    // retried.
    site.server.route(QStringLiteral("/zipcity.php"), LoopbackResponse::stall());
    QElapsedTimer timer;
    timer.start();
    search.RunLocationSearch(false);
    EXPECT_LT(timer.elapsed(), 15000);
    EXPECT_TRUE(view.results.isEmpty());
    // The form was found and submitted, but no place came back.
    EXPECT_EQ(view.messages, QStringList{QStringLiteral("No place found for \"Seattle, WA\"")});
    EXPECT_EQ(site.server.requestsTo(QStringLiteral("/zipcity.php")).size(), 1);

    // The home page stalls: both waits for it end at their bounds and the search gives up.
    search.setPageWaits({300, 300, 300, 300, 300});
    // Now the home page never answers, so the form is never reached. The count for the form's
    // target stays at the 1 left by the first search.
    site.server.route(QStringLiteral("/"), LoopbackResponse::stall());
    view.messages.clear();
    timer.restart();
    search.RunLocationSearch(false);
    EXPECT_LT(timer.elapsed(), 8000);
    EXPECT_EQ(view.messages, QStringList{QStringLiteral("Cannot Find Location..")});
    EXPECT_EQ(site.server.requestsTo(QStringLiteral("/zipcity.php")).size(), 1);
}

TEST_F(LocationSearchTest, ASecondStartWhileSearchingIsIgnored)
{
    view.search = QStringLiteral("Seattle, WA");
    int nested = 0;
    // The hook runs while the first search waits for the form's answer, and it starts a second
    // search. The counts show the nested call submitted nothing, and the first search still ends
    // with its one result.
    site.server.setOnRequest([&](const LoopbackRequest& r) {
        if (r.path == QLatin1String("/zipcity.php")) {
            ++nested;
            search.RunLocationSearch(false); // returns at once
        }
    });
    search.RunLocationSearch(false);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(site.searches().size(), 1);
    EXPECT_EQ(view.results.size(), 1);
}

} // namespace
