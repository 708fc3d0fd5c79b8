// Reading the weather service's answer pages: the address and page-source rules of the search,
// and the URL decoding of the place name.
#include "locations/SearchPageReader.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>

namespace {

// Each row gives an input, the expected result and whether the error text must be set. The rows
// show that "+" becomes a blank, that hex digits may be in either case, that a valid UTF-8
// sequence becomes one character while a lone byte such as %F1 is read as Latin-1, and that a
// short or non-hex escape empties the whole result, even after good text as in "ok%2Cthen%".
TEST(DecodeUrlText, Cases)
{
    struct Case
    {
        QString in;
        QString out;
        // True when the decoder must return an empty string and set "Invalid HEX digit in URL".
        bool fails;
    };
    const Case cases[] = {
        {QStringLiteral("A%41+B"), QStringLiteral("AA B"), false},
        {QStringLiteral("Seattle%2C+WA"), QStringLiteral("Seattle, WA"), false},
        {QStringLiteral("plain"), QStringLiteral("plain"), false},
        {QString(), QString(), false},
        {QStringLiteral("%7e%7E"), QStringLiteral("~~"), false},
        {QStringLiteral("Ca%C3%B1on+City"), QStringLiteral("Cañon City"), false}, // UTF-8 bytes
        {QStringLiteral("Ca%F1on"), QStringLiteral("Cañon"), false},              // a Latin-1 byte
        {QStringLiteral("100%25"), QStringLiteral("100%"), false},
        {QStringLiteral("A%2"), QString(), true},
        {QStringLiteral("A%"), QString(), true},
        {QStringLiteral("%G1"), QString(), true},
        {QStringLiteral("%1G"), QString(), true},
        {QStringLiteral("ok%2Cthen%"), QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        // Starting from a non-empty value proves the decoder empties the error on success instead
        // of leaving it as it was.
        QString error = QStringLiteral("stale");
        EXPECT_EQ(SearchPageReader::DecodeUrlText(c.in, &error), c.out);
        EXPECT_EQ(error, c.fails ? QStringLiteral("Invalid HEX digit in URL") : QString());
    }
}

TEST(SearchPageReader, AddressRules)
{
    struct Case
    {
        const char* address;
        // True for a MapClick.php address even when it has no coordinates; zipcity.php and
        // about:blank give false.
        bool forecastPage;
        const char* lat;
        const char* lon;
        // hasName is checked apart from name because a missing name and an empty one both leave
        // name empty.
        bool hasName;
        const char* name;
    };
    const Case cases[] = {
        {"https://f.example/MapClick.php?lat=47.6&lon=-122.3&site=SEW&searchresult=Seattle%2C+WA#.abc", true,
         "47.6", "-122.3", true, "Seattle, WA"},
        // The longitude as the last query item ends at the fragment or the end of the address.
        {"https://f.example/MapClick.php?lat=47.6&lon=-122.3", true, "47.6", "-122.3", false, ""},
        {"https://f.example/MapClick.php?lat=47.6&lon=-122.3#.xyz", true, "47.6", "-122.3", false, ""},
        // Without "lon=" neither coordinate is read.
        {"https://f.example/MapClick.php?lat=47.6&site=SEW", true, "", "", false, ""},
        // The city-name answer carries its coordinates in textField1/textField2 and its name in
        // CityName and state.
        {"https://f.example/MapClick.php?CityName=Seattle&state=WA", true, "", "", true, "Seattle, WA"},
        {"https://f.example/MapClick.php?CityName=San+Luis+Obispo&state=CA&site=LOX&textField1=35.28&"
         "textField2=-120.66",
         true, "35.28", "-120.66", true, "San Luis Obispo, CA"},
        {"https://f.example/MapClick.php?CityName=Coeur+d%27Alene&state=ID&site=OTX&textField1=47.68&"
         "textField2=-116.78#.x",
         true, "47.68", "-116.78", true, "Coeur d'Alene, ID"},
        // lat=/lon= win where both forms are present.
        {"https://f.example/"
         "MapClick.php?CityName=Reno&state=NV&lat=39.5&lon=-119.8&textField1=1&textField2=2",
         true, "39.5", "-119.8", true, "Reno, NV"},
        // A place name without the fragment the site usually appends.
        {"https://f.example/MapClick.php?lat=1&lon=2&searchresult=Miami%2C+FL", true, "1", "2", true,
         "Miami, FL"},
        {"https://f.example/MapClick.php?lat=1&lon=2&searchresult=Miami%2C+FL&x=1", true, "1", "2", true,
         "Miami, FL"},
        {"https://f.example/zipcity.php?inputstring=x", false, "", "", false, ""},
        {"about:blank", false, "", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // With an empty source, no office or station can come from a page here.
        const SearchPageReading r = SearchPageReader::Read(QString::fromLatin1(c.address), QString());
        EXPECT_EQ(r.isForecastPage, c.forecastPage);
        EXPECT_EQ(r.latitude, QString::fromLatin1(c.lat));
        EXPECT_EQ(r.longitude, QString::fromLatin1(c.lon));
        EXPECT_EQ(r.hasName, c.hasName);
        EXPECT_EQ(r.name, QString::fromUtf8(c.name));
        EXPECT_TRUE(r.error.isEmpty());
    }
}

// A bad escape in the search result stops the reading at the name: the latitude read before it
// stays, but no name is set and no office is taken from the page, even though the page carries an
// obs.php office link.
TEST(SearchPageReader, BadEscapeInTheNameStopsReading)
{
    const SearchPageReading r = SearchPageReader::Read(
        QStringLiteral("https://f.example/MapClick.php?lat=1&lon=2&searchresult=A%2#.abc"),
        QStringLiteral("<a href=\"obs.php?wfo=abc&x\"></a>"));
    EXPECT_EQ(r.error, QStringLiteral("Invalid HEX digit in URL"));
    EXPECT_EQ(r.latitude, QStringLiteral("1"));
    EXPECT_FALSE(r.hasName);
    EXPECT_FALSE(r.hasSite);
}

// Uses a saved real forecast page; the office must be found as PQR and the name taken from the
// address's searchresult.
TEST(SearchPageReader, OfficeFromTheRealForecastPage)
{
    const QString source = QString::fromUtf8(
        ReadFixture(QStringLiteral("html/portland-or-mapclick-2017-03-01-from-go-test.html")));
    // Stops here if the fixture is missing or empty, so the later checks do not fail for that
    // reason.
    ASSERT_FALSE(source.isEmpty());
    const SearchPageReading r = SearchPageReader::Read(
        QStringLiteral("https://f.example/"
                       "MapClick.php?lat=45.5234&lon=-122.6762&site=PQR&searchresult=Portland%2C+OR#.x"),
        source);
    EXPECT_TRUE(r.hasSite);
    EXPECT_EQ(r.site, QStringLiteral("PQR"));
    EXPECT_EQ(r.name, QStringLiteral("Portland, OR"));
    EXPECT_FALSE(r.hasZone); // the 2017 page names its station in a heading, not the paragraph
}

// The paragraph of class current-conditions-location gives the text before "(" as the name and the
// text inside the parentheses as the station code.
TEST(SearchPageReader, StationParagraph)
{
    const QString page =
        QStringLiteral("<div><p class=\"current-conditions-location\">Dallas Love Field (KDAL)</p>"
                       "<p>later (text)</p></div>");
    // Without a search result in the address the paragraph gives the name and the station.
    SearchPageReading r =
        SearchPageReader::Read(QStringLiteral("https://f.example/MapClick.php?lat=32.8&lon=-96.8"), page);
    EXPECT_TRUE(r.hasName);
    // The name is the text up to the parenthesis, not trimmed: "Dallas Love Field (KDAL)" gives
    // "Dallas Love Field " with its trailing blank.
    EXPECT_EQ(r.name, QStringLiteral("Dallas Love Field "));
    EXPECT_TRUE(r.hasZone);
    EXPECT_EQ(r.zone, QStringLiteral("KDAL"));
    // Neither the page (no office link) nor the address (no site=) names an office.
    EXPECT_FALSE(r.hasSite);

    // With a search result the name comes from the address and the station still from the page.
    r = SearchPageReader::Read(
        QStringLiteral("https://f.example/MapClick.php?lat=32.8&lon=-96.8&searchresult=Dallas%2C+TX#.q"),
        page);
    // A searchresult in the address takes priority over the paragraph's name.
    EXPECT_EQ(r.name, QStringLiteral("Dallas, TX"));
    EXPECT_EQ(r.zone, QStringLiteral("KDAL"));

    // A paragraph without a station code gives no name from text beyond it.
    r = SearchPageReader::Read(
        QStringLiteral("https://f.example/MapClick.php?lat=1&lon=2"),
        QStringLiteral("<p class=\"current-conditions-location\">Somewhere</p><p>(X)</p>"));
    // "Somewhere" has no parentheses, and the "(X)" in the following paragraph must not be taken,
    // so name and station both stay empty.
    EXPECT_EQ(r.name, QString());
    EXPECT_EQ(r.zone, QString());
}

// The address carries the office as site=hnx in lower case and expects "HNX"; an obs.php office
// link on the page ("wfo=sto") takes priority and gives "STO".
TEST(SearchPageReader, CityNameAnswerOffice)
{
    struct Case
    {
        const char* label;
        const char* source;
        const char* site;
        const char* zone;
    };
    const Case cases[] = {
        {.label = "page without an office link: the address's site",
         .source = "<p>Fresno</p>",
         .site = "HNX",
         .zone = ""},
        {.label = "the page's office wins",
         .source = "<a href=\"obs.php?wfo=sto&x=1\"></a>"
                   "<p class=\"current-conditions-location\">Fresno Yosemite International (KFAT)</p>",
         .site = "STO",
         .zone = "KFAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const SearchPageReading r = SearchPageReader::Read(
            QStringLiteral("https://f.example/MapClick.php?CityName=Fresno&state=CA&site=hnx&"
                           "textField1=36.7477&textField2=-119.772"),
            QString::fromLatin1(c.source));
        EXPECT_TRUE(r.hasSite);
        EXPECT_EQ(r.site, QString::fromLatin1(c.site));
        EXPECT_EQ(r.zone, QString::fromLatin1(c.zone));
        // The name is built from CityName and state as "Fresno, CA" in both rows.
        EXPECT_EQ(r.name, QStringLiteral("Fresno, CA"));
    }
    // A badly escaped city name is an error, as for a search result.
    const SearchPageReading bad = SearchPageReader::Read(
        QStringLiteral("https://f.example/MapClick.php?CityName=A%2&state=CA"), QString());
    // A bad escape in CityName gives the same error as one in searchresult, and no name is set.
    EXPECT_EQ(bad.error, QStringLiteral("Invalid HEX digit in URL"));
    EXPECT_FALSE(bad.hasName);
}

// Each coordinate is percent-encoded into its own parameter: "1&x=<y>" becomes "1%26x%3D%3Cy%3E"
// and "2#z" becomes "2%23z", so a value cannot add query items or a fragment.
TEST(SearchPageReader, ForecastAddress)
{
    EXPECT_EQ(SearchPageReader::ForecastAddress(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("47.6"),
                                                QStringLiteral("-122.3")),
              QStringLiteral("http://127.0.0.1:9/MapClick.php?lat=47.6&lon=-122.3"));
    // Whatever a caller passes stays inside its parameter.
    EXPECT_EQ(SearchPageReader::ForecastAddress(QStringLiteral("http://127.0.0.1:9"),
                                                QStringLiteral("1&x=<y>"), QStringLiteral("2#z")),
              QStringLiteral("http://127.0.0.1:9/MapClick.php?lat=1%26x%3D%3Cy%3E&lon=2%23z"));
}

// A value that fails its check is dropped and exactly one refusal is recorded, starting with the
// kind of value: "office code", "station code" or "coordinates". A three-letter office and a
// station code with a digit ("K1F0") pass; "ABCDE" and any markup fail.
TEST(SearchPageReader, HostileValuesAreRefusedAndNamed)
{
    const QString address =
        QStringLiteral("https://f.example/MapClick.php?lat=32.8&lon=-96.8&searchresult=Dallas%2C+TX#.q");
    const struct
    {
        const char* name;
        const char* address; // empty: the address above
        const char* source;
        const char* site; // expected; empty when none is read
        const char* zone;
        // Compared only as a prefix, because the rest of the refusal text may carry the rejected
        // value.
        const char* refused; // start of the refusal text; empty when nothing is refused
    } cases[] = {
        {"real office and station", "",
         "<a href=\"obs.php?wfo=fwd&x\">x</a>"
         "<p class=\"current-conditions-location\">Dallas Love Field (KDAL)</p>",
         "FWD", "KDAL", ""},
        {"station with a digit", "", "<p class=\"current-conditions-location\">Field (K1F0)</p>", "", "K1F0",
         ""},
        {"script in the office link", "",
         "<a href=\"obs.php?wfo=x\"><script src=http://evil.test/s.js></script>&y\">x</a>", "", "",
         "office code"},
        {"office code too long", "", "<a href=\"obs.php?wfo=ABCDE&x\">x</a>", "", "", "office code"},
        {"markup as the station", "",
         "<p class=\"current-conditions-location\">Field (<img src=x onerror=alert(1)>)</p>", "", "",
         "station code"},
        {"markup as the latitude", "https://f.example/MapClick.php?lat=<b>&lon=-96.8", "", "", "",
         "coordinates"},
        {"script address as the longitude", "https://f.example/MapClick.php?lat=32.8&lon=javascript:x", "",
         "", "", "coordinates"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty address string selects the shared Dallas address.
        const QString pageAddress = *c.address ? QString::fromLatin1(c.address) : address;
        const SearchPageReading r = SearchPageReader::Read(pageAddress, QString::fromLatin1(c.source));
        EXPECT_EQ(r.site, QString::fromLatin1(c.site));
        // hasSite must be false whenever no office is expected, including when one was refused.
        EXPECT_EQ(r.hasSite, *c.site != 0);
        EXPECT_EQ(r.zone, QString::fromLatin1(c.zone));
        if (*c.refused) {
            ASSERT_EQ(r.refused.size(), 1);
            EXPECT_TRUE(r.refused.first().startsWith(QLatin1String(c.refused)))
                << r.refused.first().toStdString();
        } else {
            EXPECT_TRUE(r.refused.isEmpty());
        }
        // A refused coordinate clears both values: "lat=<b>&lon=-96.8" leaves the longitude empty
        // too, not only the latitude.
        if (QLatin1String(c.refused) == QLatin1String("coordinates")) {
            EXPECT_TRUE(r.latitude.isEmpty() && r.longitude.isEmpty());
        }
    }
}

} // namespace

namespace {

// A name of the site is shown in boxes, menus, the status bar and the tray and stored in the city
// list: it comes out of the reader without markup or control characters, from every source.
TEST(SearchPageReader, NamesLoseMarkupAndControlCharacters)
{
    // Every source of a name is covered: searchresult, CityName with state, and the station
    // paragraph. The rows show that tags are removed while text between them stays ("<img
    // ...>Evil<b>x</b>" gives "Evilx"), that ESC and BEL are dropped but "[2J" is kept, that CR LF
    // becomes one blank, that a tab becomes a blank, and that a tag left open drops everything
    // after it ("Dallas <script" gives "Dallas ").
    const struct
    {
        const char* name;
        QString address;
        QString source;
        QString expected;
    } cases[] = {
        {.name = "search result in the address",
         .address = "https://f.example/MapClick.php?lat=32.8&lon=-96.8&searchresult="
                    "%3Cimg+src%3D%22file%3A%2F%2F%2Fetc%2Fx.png%22%3EEvil%3Cb%3Ex%3C%2Fb%3E#.q",
         .source = "",
         .expected = "Evilx"},
        {.name = "escape sequence and line break in the result",
         .address = "https://f.example/MapClick.php?lat=1&lon=2&searchresult=Tulsa%1B%5B2J%0D%0AOK#.q",
         .source = "",
         .expected = "Tulsa[2J OK"},
        {.name = "city name answer",
         .address = "https://f.example/MapClick.php?CityName=%3Ci%3EFresno%3C%2Fi%3E&state=CA%07"
                    "&site=HNX&textField1=36.7&textField2=-119.7",
         .source = "",
         .expected = "Fresno, CA"},
        {.name = "station paragraph",
         .address = "https://f.example/MapClick.php?lat=32.8&lon=-96.8",
         .source = "<p class=\"current-conditions-location\"><b>Love</b>\tField <img src=x (KDAL)</p>",
         .expected = "Love Field "},
        {.name = "a tag left open takes the rest",
         .address = "https://f.example/MapClick.php?lat=1&lon=2&searchresult=Dallas+%3Cscript#.q",
         .source = "",
         .expected = "Dallas "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SearchPageReading r = SearchPageReader::Read(c.address, c.source);
        // A name that lost its markup still counts as present.
        EXPECT_TRUE(r.hasName);
        EXPECT_EQ(r.name, c.expected);
    }
}

} // namespace
