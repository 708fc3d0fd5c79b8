// The extended forecast page: the whole page against a reviewed file, and the rules that
// matter for the rows (alternation, missing rain, escaping, encoding).
#include "pages/ForecastPage.h"

#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

// Builds one period with its arguments in field order: name, summary, icon name, rain chance,
// detailed text and temperature. The escaping test shows that the summary lands in the picture's
// title and alt, the icon in the picture path and the text in the wx attribute.
ForecastPeriod period(const char* name, const char* summary, const char* icon, const char* rain,
                      const char* text, const char* temp)
{
    return ForecastPeriod{name, summary, icon, rain, text, temp};
}

// Common page input; each test changes single fields to see how that field is written.
ForecastPageInput sampleInput()
{
    ForecastPageInput in;
    in.cityName = "Denver,CO";
    in.observedAt = "2020-12-30 09:53:00-07:00";
    in.moreInfoUrl = "http://forecast.weather.gov/MapClick.php?lat=39.53&lon=-104.91";
    in.colours = SkinColoursFor("HARBORVIEW", true);
    return in;
}

// Reads a reviewed page from the test data. An unreadable file gives an empty array, which the
// caller rejects with ASSERT_FALSE, so a missing file is not mistaken for a mismatch.
QByteArray expectedFile(const QString& name)
{
    QFile f(TestDataPath(QStringLiteral("pages/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Compares every byte, line ends included, so any change to markup or spacing also needs the
// reviewed file changed.
TEST(ForecastPage, MatchesReviewedPage)
{
    const ForecastPeriods periods = {
        period("Today", "Sunny", "skc", "", "Sunny, with a high near 45. West wind 5 to 10 mph.", "45"),
        period("Tonight", "Chance Snow", "nsn30", "30", "A 30 percent chance of snow. Low around 19.", "19"),
        period("Thursday", "Partly Sunny", "bkn", "10", "Partly sunny, with a high near 39.", "39"),
    };
    const QByteArray expected = expectedFile("forecast-denver-3-periods.html");
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(ForecastPage::Bytes(periods, sampleInput()), expected);
}

TEST(ForecastPage, NoPeriodsGivesHeadTitleAndFooterOnly)
{
    const QStringList lines = ForecastPage::Lines({}, sampleInput());
    // With no periods no row can open, and "row-odd\">" is the marker the first row would carry.
    EXPECT_FALSE(lines.join('\n').contains("row-odd\">"));
    // The more-info link sits seven lines above the end, and its ampersand is written as &amp;.
    EXPECT_EQ(lines.at(lines.size() - 7),
              "<a href=\"http://forecast.weather.gov/MapClick.php?lat=39.53&amp;lon=-104.91\">"
              "View this forecast at forecast.weather.gov</a>");
    EXPECT_EQ(lines.last(), "</html>");
}

TEST(ForecastPage, RowsAlternateStartingOdd)
{
    ForecastPeriods periods;
    for (int i = 0; i < 13; ++i)
        periods.append(period("P", "S", "few", "", "T", "1"));
    const QStringList lines = ForecastPage::Lines(periods, sampleInput());
    QStringList rows;
    for (const QString& l : lines) {
        // "<tr class=\"row-" is 15 characters long, so mid(15, 3) reads "odd" or the first three
        // letters of "even".
        if (l.startsWith("<tr class=\"row-"))
            rows << l.mid(15, 3);
    }
    ASSERT_EQ(rows.size(), 13);
    for (int k = 0; k < 13; ++k)
        EXPECT_EQ(rows.at(k), k % 2 == 0 ? "odd" : "eve") << k;
}

TEST(ForecastPage, DownloadedTextShowsAsText)
{
    ForecastPageInput in = sampleInput();
    in.cityName = "<b>City</b>";
    // A non-web more-info address is written as "#", as the last check shows.
    in.moreInfoUrl = "javascript:alert(1)";
    const ForecastPeriods periods = {
        period("Now", "Say \"storm\"", "ra\"x", "", "<script>alert(1)</script>", "5"),
    };
    const QString page = ForecastPage::Lines(periods, in).join('\n');
    EXPECT_FALSE(page.contains("<script>"));
    EXPECT_FALSE(page.contains("<b>City"));
    // Angle brackets in the text become entities inside the wx attribute; quotes in the summary
    // and the icon name become &quot;.
    EXPECT_TRUE(page.contains("wx=\"&lt;script&gt;alert(1)&lt;/script&gt;\""));
    EXPECT_TRUE(page.contains("title=\"Say &quot;storm&quot;\" alt=\"Say &quot;storm&quot;\""));
    EXPECT_TRUE(page.contains("src=\"images/conditions/noaa/ra&quot;x.png\""));
    EXPECT_TRUE(page.contains("<a href=\"#\">View this forecast at forecast.weather.gov</a>"));
}

TEST(ForecastPage, WrittenInDeclaredLatin1)
{
    TestDataFolder data;
    ForecastPageInput in = sampleInput();
    // ñ fits Latin-1 and is written as the single byte 0xF1. The sun symbol does not fit, so it
    // becomes the character reference &#9728;, which is 0x2600 in decimal.
    in.cityName = QString::fromUtf8("Cañon City ☀");
    ASSERT_TRUE(ForecastPage::Write(data.path() + "forecast.html", {}, in));
    const QByteArray bytes = data.readFile("forecast.html");
    EXPECT_TRUE(bytes.contains("Current Forecast for: Ca\xf1on City &#9728;</span>\r\n"));
    // Lines are joined only by CR LF, so no two LF bytes may stand next to each other.
    EXPECT_FALSE(bytes.contains("\n\n"));
    // Writing into a folder that does not exist returns false.
    EXPECT_FALSE(ForecastPage::Write(data.path() + "missing/forecast.html", {}, in));
}
