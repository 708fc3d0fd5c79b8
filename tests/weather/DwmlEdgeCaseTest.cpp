// The reader's rules on small hand-made documents: wind, wind chill, metric conversions, the
// pressure trend, icons, hazards and the forecast period search.
#include "weather/DwmlReader.h"
#include "weather/DwmlTestDocument.h"
#include "weather/PlaceCodes.h"

#include <gtest/gtest.h>

namespace {

// Keeps the record together with the result of reading into it, so cases can check both the values
// and the error state.
struct Read
{
    TNOAAWeather record;
    DwmlReadResult result;
};

// Sets CityName and passes "Here" as the current city, so a KeptWeather for "Here" counts as the
// same place; the default empty kept values make each read a first update.
Read read(const DwmlTestDocument& doc, bool metric = false, const KeptWeather& kept = {})
{
    Read r;
    r.record.CityName = "Here";
    SetWeatherUnits(r.record, metric);
    r.result = ReadWeatherXml(doc.toXml(), r.record, {metric, "Here", kept});
    return r;
}

} // namespace

// Knots are rounded after conversion, e.g. 9 kt = 10.36 mph gives "10"; FeelsLike falls back to
// the temperature text whenever no wind chill is computed.
TEST(DwmlWind, SustainedWindAndFeelsLike)
{
    const struct
    {
        const char* temperature;
        const char* sustained;
        bool metric;
        const char* windSpeed;
        const char* feelsLike;
    } cases[] = {
        {"40", "NA", false, "", "40"},  // no wind: feels like the temperature
        {"40", "", false, "", "40"},    // empty value is no wind either
        {"40", "0", false, "0", "40"},  // calm: no wind chill
        {"-3", "9", false, "10", "-3"}, // a sign is no digit: no wind chill below zero
        {"90", "9", false, "10", "96"}, // the formula also applies above 50 F
        {"40", "5", false, "6", "36"},  // 5 kt = 5.75 mph
        {"10", "5", true, "9", "9"},    // 5 kt = 9.26 km/h; 10 C with 6 mph gives 48 F -> 9 C
    };
    for (const auto& c : cases) {
        DwmlTestDocument doc;
        doc.temperature = c.temperature;
        doc.temperatureUnits = c.metric ? "Celsius" : "Fahrenheit";
        doc.sustained = c.sustained;
        const Read r = read(doc, c.metric);
        // ASSERT ends the loop at the first case whose read fails, printing the wind value and the
        // error message.
        ASSERT_TRUE(r.result.succeeded()) << c.sustained << " " << qPrintable(r.result.errorMessage);
        EXPECT_EQ(r.record.WindSpeed, c.windSpeed) << c.temperature << "/" << c.sustained;
        EXPECT_EQ(r.record.FeelsLike, c.feelsLike) << c.temperature << "/" << c.sustained;
    }
}

TEST(DwmlWind, GustIsConvertedOnlyWhenAKnotNumberAndOtherUnitsLeaveTheSpeedEmpty)
{
    DwmlTestDocument doc;
    doc.gust = "30";
    // 30 kt = 34.5 mph rounds to 35; in metric 30 * 1.852 = 55.56 km/h rounds to 56; "NA" is
    // copied as given.
    EXPECT_EQ(read(doc).record.WindGust, "35");
    EXPECT_EQ(read(doc, true).record.WindGust, "56");
    doc.gust = "NA";
    EXPECT_EQ(read(doc).record.WindGust, "NA");

    // Sustained wind in a unit other than knots is neither converted nor an error: WindSpeed stays
    // empty and FeelsLike is the default temperature of 50.
    doc.sustainedUnits = "meters/second";
    const Read r = read(doc);
    EXPECT_TRUE(r.result.succeeded());
    EXPECT_EQ(r.record.WindSpeed, "");
    EXPECT_EQ(r.record.FeelsLike, "50");
}

TEST(DwmlWind, NonNumericKnotsAreAReadingError)
{
    DwmlTestDocument doc;
    // Only whole knot counts are accepted, so 12.5 stops reading; loaded stays true, which tells a
    // reading error apart from a document that was never parsed.
    doc.sustained = "12.5";
    const Read r = read(doc);
    EXPECT_TRUE(r.result.loaded);
    EXPECT_TRUE(r.result.readingError);
    EXPECT_EQ(r.record.WindDegrees, "180"); // filled before the error
    EXPECT_EQ(r.record.WindSpeed, "");
    EXPECT_EQ(r.record.Conditions, ""); // never reached
}

TEST(DwmlWind, DirectionFromDegrees)
{
    const struct
    {
        const char* degrees;
        const char* point;
    } cases[] = {{"350", "N"},   {"11", "N"},    {"12", "NNE"}, {"0", "N"}, {"360", "N"},
                 {"348", "NNW"}, {"210", "SSW"}, {"NA", ""},    {"-5", ""}, {"", ""}};
    // The cases fit degrees divided by 22.5 and rounded to one of 16 points: 11 gives 0.49 and N,
    // 12 gives 0.53 and NNE, 348 gives 15.47 and NNW, and 350 gives 15.56, which wraps round to N.
    for (const auto& c : cases) {
        DwmlTestDocument doc;
        doc.degrees = c.degrees;
        const Read r = read(doc);
        ASSERT_TRUE(r.result.succeeded()) << c.degrees;
        // Text that is not a non-negative number gives no direction, while WindDegrees keeps the
        // document's text unchanged.
        EXPECT_EQ(r.record.WindDirection, c.point) << c.degrees;
        EXPECT_EQ(r.record.WindDegrees, c.degrees);
    }
}

TEST(DwmlWind, WindChillFormula)
{
    // WindChill takes whole numbers, in F and mph unless metric, and returns a rounded whole
    // number with no temperature limit of its own, so 90 F with 10 mph gives 96.
    EXPECT_EQ(WindChill(90, 10, false), 96);
    EXPECT_EQ(WindChill(31, 8, false), 24);
    EXPECT_EQ(WindChill(0, 15, false), -19);
    // Metric: 20 C = 68 F and 16 km/h = 10 mph give 68 F = 20 C.
    EXPECT_EQ(WindChill(20, 16, true), 20);
    EXPECT_EQ(WindChill(-10, 20, true), -18); // 14 F, 12 mph -> 0 F -> -17.8 C
}

// One document read in both modes shows which values are converted and which are copied.
TEST(DwmlMetric, TemperaturesPressureAndUnits)
{
    DwmlTestDocument doc;
    doc.temperature = "68";
    doc.dewPoint = "31";
    doc.pressure = "29.92";
    doc.sustained = "0";
    const Read metric = read(doc, true);
    ASSERT_TRUE(metric.result.succeeded()) << qPrintable(metric.result.errorMessage);
    EXPECT_EQ(metric.record.Temperature, "20");
    EXPECT_EQ(metric.record.DewPoint, "-1"); // -0.56 rounds to -1
    // 29.92 inHg * 33.8639 = 1013.21 mb, and PreviousPressure holds that converted value rather
    // than the document's text.
    EXPECT_EQ(metric.record.Pressure, "1013.21");
    EXPECT_EQ(metric.record.PreviousPressure, "1013.21");
    EXPECT_EQ(metric.record.TempUnit, "C");
    EXPECT_EQ(metric.record.PressureUnit, "mb");

    const Read imperial = read(doc);
    EXPECT_EQ(imperial.record.Temperature, "68");
    EXPECT_EQ(imperial.record.Pressure, "29.92");
    EXPECT_EQ(imperial.record.SpeedUnit, "Mph");
}

TEST(DwmlMetric, RoundingHalvesToEvenAndPressurePattern)
{
    const struct
    {
        const char* fahrenheit;
        const char* celsius;
    } temps[] = {{"33.8", "1"},           {"32.9", "0"}, {"36.5", "2"} /* 2.5 */,
                 {"45.5", "8"} /* 7.5 */, {"41", "5"},   {"-40", "-40"}};
    for (const auto& t : temps) {
        DwmlTestDocument doc;
        doc.temperature = t.fahrenheit;
        EXPECT_EQ(read(doc, true).record.Temperature, t.celsius) << t.fahrenheit;
    }
    // Millibars keep at most two decimals, drop trailing zeros and the leading zero: 30 inHg is
    // 1015.917 and gives 1015.92, 0.01 is 0.339 and gives ".34", 29.53 is 1000.001 and gives
    // "1000"; "NA" stays as is.
    const struct
    {
        const char* inches;
        const char* millibars;
    } pressures[] = {{"30", "1015.92"}, {"0.01", ".34"}, {"29.53", "1000"}, {"NA", "NA"}};
    for (const auto& p : pressures) {
        DwmlTestDocument doc;
        doc.pressure = p.inches;
        EXPECT_EQ(read(doc, true).record.Pressure, p.millibars) << p.inches;
    }
}

// Imperial mode copies the text without parsing, so "NA" passes; metric needs a number to convert
// and stops there, leaving the raw text in Temperature and earlier fields such as Latitude filled.
TEST(DwmlMetric, NonNumericTemperatureIsAReadingErrorOnlyInMetricMode)
{
    DwmlTestDocument doc;
    doc.temperature = "NA";
    EXPECT_TRUE(read(doc).result.succeeded());
    const Read r = read(doc, true);
    EXPECT_TRUE(r.result.readingError);
    EXPECT_EQ(r.record.Latitude, "40.1");
    EXPECT_EQ(r.record.Temperature, "NA");
}

// The units attribute is checked after the temperature value is stored, so Temperature is filled
// while DewPoint, read later, stays empty.
TEST(DwmlMetric, UnitAttributesAreRequiredInEveryMode)
{
    DwmlTestDocument doc;
    doc.dropTemperatureUnits = true;
    const Read r = read(doc);
    EXPECT_TRUE(r.result.readingError);
    EXPECT_EQ(r.record.Temperature, "50");
    EXPECT_EQ(r.record.DewPoint, "");
}

// Unequal texts are never Steady: 30.0 after 30.00 counts as Rising although the numbers are
// equal. Either side not being a number gives no trend, and a kept value for another city is
// dropped, giving Steady.
TEST(DwmlTrend, PressureTrendRules)
{
    const struct
    {
        const char* pressure;
        KeptWeather kept;
        const char* trend;
    } cases[] = {
        {"30.00", {"Here", ""}, "Steady"},       // first update
        {"30.00", {"Here", "30.00"}, "Steady"},  // unchanged
        {"29.95", {"Here", "30.00"}, "Falling"}, // lower
        {"30.05", {"Here", "30.00"}, "Rising"},  // higher
        {"30.0", {"Here", "30.00"}, "Rising"},   // same number written differently
        {"29.95", {"There", "30.00"}, "Steady"}, // city changed: the old pressure is forgotten
        {"NA", {"Here", "30.00"}, ""},           // not a number: no trend
        {"30.00", {"Here", "NA"}, ""},
    };
    for (const auto& c : cases) {
        DwmlTestDocument doc;
        doc.pressure = c.pressure;
        const Read r = read(doc, false, c.kept);
        ASSERT_TRUE(r.result.succeeded());
        EXPECT_EQ(r.record.PressureTrend, c.trend) << c.pressure << " after " << qPrintable(c.kept.pressure);
        // PreviousPressure always takes the current text, whatever the trend.
        EXPECT_EQ(r.record.PreviousPressure, c.pressure);
    }
}

// The reset must hand back the city and pressure it clears; CityName is set again before the
// second read because the reset emptied it.
TEST(DwmlTrend, ResetKeepsCityAndPressureForTheNextUpdate)
{
    TNOAAWeather record;
    DwmlTestDocument doc;
    doc.pressure = "30.10";
    record.CityName = "Here";
    ASSERT_TRUE(ReadWeatherXml(doc.toXml(), record, {false, "Here", {}}).succeeded());

    record.AlertActive = true;
    const KeptWeather kept = ResetWeatherRecord(record);
    EXPECT_EQ(kept.cityName, "Here");
    EXPECT_EQ(kept.pressure, "30.10");
    // All SlotCount slots are checked, and a failure names its slot.
    for (int slot = 0; slot < TNOAAWeather::SlotCount; ++slot)
        EXPECT_TRUE(record.slot(slot).isEmpty()) << qPrintable(TNOAAWeather::slotNames().at(slot));
    EXPECT_FALSE(record.AlertActive);

    doc.pressure = "30.02";
    record.CityName = "Here";
    ASSERT_TRUE(ReadWeatherXml(doc.toXml(), record, {false, "Here", kept}).succeeded());
    // 30.02 after the kept 30.10 gives Falling, so the values returned by the reset carry the
    // trend across it.
    EXPECT_EQ(record.PressureTrend, "Falling");
}

// Names come from the file name without its extension, or for DualImage links from i plus the ip
// percentage in either order; j and jp are ignored, a missing or empty i gives "na", and a link
// ending in a slash gives an empty name.
TEST(DwmlIcons, IconNamesFromLinks)
{
    const struct
    {
        const char* link;
        const char* name;
    } cases[] = {
        {"http://forecast.weather.gov/newimages/medium/nsct.png", "nsct"},
        {"https://forecast.weather.gov/newimages/medium/shra40.png", "shra40"},
        {"https://forecast.weather.gov/DualImage.php?i=shra&j=tsra&ip=20&jp=40", "shra20"},
        {"https://forecast.weather.gov/DualImage.php?i=nbkn&j=nra&jp=70", "nbkn"},
        {"https://forecast.weather.gov/DualImage.php?j=nra&jp=70", "na"},
        {"ovc", "ovc"},
        {"https://example.test/a.b/sn.gif", "sn"},
        {"https://example.test/DualImage.php?ip=30&i=ra", "ra30"},
        {"https://example.test/DualImage.php?i=", "na"},
        {"https://example.test/x/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IconNameFromLink(c.link), c.name) << c.link;
}

// Coordinates go into pages and addresses: the form and the range, at the edges.
TEST(DwmlCoordinates, OnlyNumbersWithinTheRangeAreCoordinates)
{
    // Accepted form: optional sign, one to three digits of degrees, and an optional point with 1
    // to 12 decimals; a bare point on either side, an exponent or a leading blank fail. Latitude
    // is limited to 90 and longitude to 180 in size, edges included, so 180.000000000001 fails on
    // range and 45.1234567890123 on its 13 decimals.
    const struct
    {
        const char* text;
        bool latitude;
        bool longitude;
    } cases[] = {
        {"39.56", true, true},
        {"-104.85", false, true},
        {"+90", true, true},
        {"90.000", true, true},
        {"-90.0001", false, true},
        {"180", false, true},
        {"180.000000000001", false, false},
        {"181", false, false},
        {"-0.5", true, true},
        {"0", true, true},
        {"1000", false, false},
        {"", false, false},
        {"+", false, false},
        {"12.", false, false},
        {".5", false, false},
        {"9e1", false, false},
        {"45.1234567890123", false, false},
        {" 45", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceCodes::IsLatitude(QString::fromLatin1(c.text)), c.latitude) << c.text;
        EXPECT_EQ(PlaceCodes::IsLongitude(QString::fromLatin1(c.text)), c.longitude) << c.text;
    }
}

TEST(DwmlIcons, NullIconTakesTheFirstPeriodsIcon)
{
    DwmlTestDocument doc;
    doc.iconLink = "NULL";
    doc.firstPeriodIcon = "http://forecast.weather.gov/newimages/medium/nra.png";
    Read r = read(doc);
    ASSERT_TRUE(r.result.succeeded());
    // With an IconUrl of "NULL", IconName comes from the first period's icon while IconUrl keeps
    // "NULL"; Conditions is still the document's own "Fair".
    EXPECT_EQ(r.record.IconUrl, "NULL");
    EXPECT_EQ(r.record.IconName, "nra");
    EXPECT_EQ(r.record.Conditions, "Fair");

    // With no current summary either, the first period's summary stands in.
    doc.conditions = "NA";
    r = read(doc);
    EXPECT_EQ(r.record.Conditions, "Summary 1");

    // A first period without icon leaves "na".
    doc.firstPeriodIcon = "NULL";
    r = read(doc);
    EXPECT_EQ(r.record.IconName, "na");
    EXPECT_EQ(r.result.periods.at(0).PeriodIcon, "na");
    EXPECT_EQ(r.record.Conditions, "NA");
}

TEST(DwmlLocation, HeightUnitWord)
{
    DwmlTestDocument doc;
    // The default document's height unit is shown as "ft"; other unit words pass through
    // unchanged.
    EXPECT_EQ(read(doc).record.ElevationUnit, "ft");
    doc.heightUnits = "meters";
    EXPECT_EQ(read(doc).record.ElevationUnit, "meters");
}

TEST(DwmlLocation, CoordinatesMustBeDecimalNumbers)
{
    // The coordinates end up in local pages and addresses: anything but a number stops reading.
    const struct
    {
        const char* name;
        const char* latitude;
        const char* longitude;
        bool accepted;
    } cases[] = {
        {"service's form", "32.78", "-96.8", true},
        {"whole degrees and plus sign", "+45", "120", true},
        {"none given", "", "", true},
        {"markup in the latitude", "&lt;img src=x onerror=alert(1)&gt;", "-96.8", false},
        {"script address in the longitude", "32.78", "javascript:alert(1)", false},
        {"number followed by markup", "32.78&quot;&gt;&lt;b&gt;", "-96.8", false},
        {"query text", "32.78&amp;x=1", "-96.8", false},
        {"exponent", "3e1", "-96.8", false},
        {"blank inside", "32. 78", "-96.8", false},
        {"latitude out of range", "91", "-96.8", false},
        {"longitude out of range", "32.78", "-180.5", false},
        {"not a number", "nan", "inf", false},
        {"point without decimals", "32.", "-96.8", false},
        {"decimals without degrees", ".5", "-96.8", false},
        {"sign alone", "-", "-96.8", false},
        {"four digits of degrees", "0032", "-96.8", false},
        {"twelve decimals", "32.123456789012", "-96.8", true},
        {"thirteen decimals", "32.1234567890123", "-96.8", false},
    };
    // Entities are decoded before the check, so &lt; arrives as markup; empty coordinates are
    // allowed.
    for (const auto& c : cases) {
        DwmlTestDocument doc;
        doc.latitude = c.latitude;
        doc.longitude = c.longitude;
        const Read r = read(doc);
        EXPECT_EQ(r.result.succeeded(), c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_EQ(r.record.Latitude, QString::fromUtf8(c.latitude)) << c.name;
        } else {
            // The message is checked only for the text shared by its latitude and longitude forms,
            // and any rejection leaves both fields empty, even when only one was bad.
            EXPECT_TRUE(r.result.errorMessage.contains(QLatin1String("is not a valid l"))) << c.name;
            EXPECT_TRUE(r.record.Latitude.isEmpty() && r.record.Longitude.isEmpty()) << c.name;
        }
    }
}

TEST(DwmlLocation, ValuesAreFoundInAnyParametersElementOfTheirData)
{
    // Paths through "parameters" select from every such element, as before: an empty one first
    // does not hide the observation.
    const DwmlTestDocument doc;
    QByteArray xml = doc.toXml();
    const QByteArray observed = "  <parameters>\n    <temperature type=\"apparent\"";
    ASSERT_TRUE(xml.contains(observed));
    xml.replace(observed, "  <parameters/>\n" + observed);
    TNOAAWeather record;
    const DwmlReadResult result = ReadWeatherXml(xml, record, {false, "Here", {}});
    ASSERT_TRUE(result.succeeded()) << result.errorMessage.toStdString();
    // Temperature, Conditions and all 13 periods show that both the observation and the forecast
    // are still read.
    EXPECT_EQ(record.Temperature, "50");
    EXPECT_EQ(record.Conditions, "Fair");
    EXPECT_EQ(result.periods.size(), 13);
}

// Only the first hazard counts: its headline attribute and its hazardTextURL, with &amp; decoded
// to &.
TEST(DwmlHazards, HeadlineAndLinkOfTheFirstHazard)
{
    DwmlTestDocument doc;
    doc.hazards =
        "<hazards><name>W</name><hazard-conditions>"
        "<hazard headline=\"Winter Storm Warning\"><hazardTextURL>http://x.test/a?b=1&amp;c=2</hazardTextURL>"
        "</hazard><hazard headline=\"Second\"><hazardTextURL>http://x.test/2</hazardTextURL></hazard>"
        "</hazard-conditions></hazards>";
    const Read r = read(doc);
    ASSERT_TRUE(r.result.succeeded());
    EXPECT_EQ(r.record.AlertHeadline, "Winter Storm Warning");
    EXPECT_EQ(r.result.hazardLink, "http://x.test/a?b=1&c=2");
}

// Terminal escapes and line breaks in the document never reach the record: a status bar or a
// terminal shows the values as one line of plain text.
TEST(DwmlText, ControlCharactersAreDroppedAndLineBreaksBecomeBlanks)
{
    DwmlTestDocument doc;
    // ESC (&#27;) is dropped but the "[2J" after it stays, and a line feed becomes a blank.
    doc.conditions = "Light&#10;Rain&#27;[2J";
    // In the headline the C1 character 0x9b is dropped and CR LF together become one blank; in the
    // link DEL and 0x85 are dropped rather than turned into blanks.
    doc.hazards = "<hazards><hazard-conditions><hazard headline=\"Flood&#x9b;31m&#13;&#10;Warning\">"
                  "<hazardTextURL>http://x.test/a&#127;b&#x85;</hazardTextURL></hazard></hazard-conditions>"
                  "</hazards>";
    const Read r = read(doc);
    ASSERT_TRUE(r.result.succeeded()) << r.result.errorMessage.toStdString();
    EXPECT_EQ(r.record.Conditions, "Light Rain[2J");
    EXPECT_EQ(r.record.AlertHeadline, "Flood31m Warning");
    EXPECT_EQ(r.result.hazardLink, "http://x.test/ab");
}

TEST(DwmlHazards, BrokenOrEmptyHazardsAreIgnored)
{
    // No variant holds a hazard with a headline; a hazard that has a link but no headline gives no
    // link either.
    const char* variants[] = {
        "<hazards></hazards>",
        "<hazards/>",
        "<hazards>\n   </hazards>",
        "<hazards><hazard-conditions/></hazards>",
        "<hazards><hazard-conditions><hazard><hazardTextURL>http://x</hazardTextURL></hazard></"
        "hazard-conditions>"
        "</hazards>",
    };
    for (const char* hazards : variants) {
        DwmlTestDocument doc;
        doc.hazards = hazards;
        const Read r = read(doc);
        EXPECT_TRUE(r.result.succeeded()) << hazards;
        EXPECT_EQ(r.record.AlertHeadline, "") << hazards;
        EXPECT_EQ(r.result.hazardLink, "") << hazards;
        EXPECT_EQ(r.result.periods.size(), 13) << hazards; // reading went on
    }
    // A headline without a link keeps the headline.
    DwmlTestDocument doc;
    doc.hazards = "<hazards><hazard-conditions><hazard headline=\"Heat\"/></hazard-conditions></hazards>";
    const Read r = read(doc);
    EXPECT_TRUE(r.result.succeeded());
    EXPECT_EQ(r.record.AlertHeadline, "Heat");
    EXPECT_EQ(r.result.hazardLink, "");
}

TEST(DwmlPeriods, PeriodsFromTheLayoutBeforeTheMatch)
{
    DwmlTestDocument doc;
    const Read r = read(doc);
    ASSERT_TRUE(r.result.succeeded());
    // The default document has 13 periods; the first has no precipitation value, so
    // PeriodPrecipitation is empty, and icons hold names such as "few", not links.
    ASSERT_EQ(r.result.periods.size(), 13);
    const ForecastPeriod& first = r.result.periods.at(0);
    EXPECT_EQ(first.PeriodName, "Period 1");
    EXPECT_EQ(first.PeriodSummary, "Summary 1");
    EXPECT_EQ(first.PeriodIcon, "few");
    EXPECT_EQ(first.PeriodPrecipitation, "");
    EXPECT_EQ(first.PeriodText, "Text 1.");
    EXPECT_EQ(first.PeriodTemp, "60");
    const ForecastPeriod& third = r.result.periods.at(2);
    EXPECT_EQ(third.PeriodPrecipitation, "15");
    EXPECT_EQ(third.PeriodIcon, "p3");
    EXPECT_EQ(third.PeriodTemp, "61"); // second odd period: temperature[1]/value[2]
    EXPECT_EQ(r.result.periods.at(1).PeriodTemp, "40");
    EXPECT_EQ(r.result.periods.at(12).PeriodTemp, "66");
}

TEST(DwmlPeriods, LimitsOfThePeriodSearch)
{
    DwmlTestDocument doc;
    doc.periods = 15; // the most a forecast may hold
    Read r = read(doc);
    EXPECT_TRUE(r.result.succeeded());
    EXPECT_EQ(r.result.periods.size(), 15);

    // A sixteenth period is a reading error, yet the first 15 periods are kept.
    doc.periods = 16;
    r = read(doc);
    EXPECT_TRUE(r.result.readingError);
    EXPECT_EQ(r.result.periods.size(), 15);
    EXPECT_EQ(r.record.Temperature, "50"); // the record stays filled

    // Too few periods: no layout has 11..23 children, so no periods and no error.
    doc.periods = 3;
    r = read(doc);
    EXPECT_TRUE(r.result.succeeded());
    EXPECT_TRUE(r.result.periods.isEmpty());

    // The first layout itself matches: the names would come from layout 0, which is an error.
    doc.periods = 6;
    r = read(doc);
    EXPECT_TRUE(r.result.readingError);
    EXPECT_TRUE(r.result.periods.isEmpty());
}

TEST(DwmlPeriods, EveryChildNodeCountsInTheLayoutSearch)
{
    // 7 periods give 17 children; 7 comments make 24, so the next layout (6 periods) is the
    // match and the names come from the odd-period layout.
    DwmlTestDocument doc;
    doc.commentsInSecondLayout = 7;
    const Read r = read(doc);
    ASSERT_TRUE(r.result.succeeded()) << qPrintable(r.result.errorMessage);
    ASSERT_EQ(r.result.periods.size(), 7);
    EXPECT_EQ(r.result.periods.at(1).PeriodName, "Period 3");
    // Summaries are still taken in order, so the second period pairs the name "Period 3" with
    // "Summary 2".
    EXPECT_EQ(r.result.periods.at(1).PeriodSummary, "Summary 2");
}

// Without the observation, reading stops at the observation time: no field is filled and no
// periods are read.
TEST(DwmlErrors, MissingObservationFailsAtTheFirstStep)
{
    DwmlTestDocument doc;
    doc.withObservation = false;
    const Read r = read(doc);
    EXPECT_TRUE(r.result.loaded);
    EXPECT_TRUE(r.result.readingError);
    // The message is compared verbatim, so any change to its wording fails here.
    EXPECT_EQ(r.result.errorMessage, "GetNodeTextStr: No text in the the start-valid-time node");
    EXPECT_EQ(r.record.ObservationTime, "");
    EXPECT_TRUE(r.result.periods.isEmpty());
}

TEST(DwmlErrors, NotLoadedForMissingOrMalformedInput)
{
    TNOAAWeather record;
    record.Humidity = "untouched";
    // A missing file is not loaded and not a reading error, yet it still gives a message.
    DwmlReadResult r = ReadWeatherDocument("/nonexistent/weather.xml.tmp", record, {});
    EXPECT_FALSE(r.loaded);
    EXPECT_FALSE(r.readingError);
    EXPECT_FALSE(r.errorMessage.isEmpty());

    const QByteArray bad[] = {"", "not xml at all", "<dwml><data>", "<?xml version=\"1.0\"?><a></b>"};
    for (const QByteArray& text : bad) {
        r = ReadWeatherXml(text, record, {});
        EXPECT_FALSE(r.loaded) << text.constData();
    }
    // None of the unparsed inputs touched the record, as the Humidity marker shows.
    EXPECT_EQ(record.Humidity, "untouched");

    // Well-formed but not a forecast: loaded, then a reading error.
    r = ReadWeatherXml("<html><body/></html>", record, {});
    EXPECT_TRUE(r.loaded);
    EXPECT_TRUE(r.readingError);
}

TEST(DwmlErrors, OversizedDocumentIsNotRead)
{
    TNOAAWeather record;
    QByteArray huge = DwmlTestDocument().toXml();
    // The blanks alone fill MaxDwmlDocumentBytes, so the whole text is over the limit and is
    // refused before any field is read.
    huge.append(QByteArray(MaxDwmlDocumentBytes, ' '));
    const DwmlReadResult r = ReadWeatherXml(huge, record, {});
    EXPECT_FALSE(r.loaded);
    EXPECT_EQ(record.Temperature, "");
}

TEST(DwmlEncoding, LatinOneDocumentsGiveUnicodeText)
{
    DwmlTestDocument doc;
    doc.conditions = QString::fromUtf8("Caf\u00e9 \u00b0");
    TNOAAWeather record;
    const QByteArray latin1 = doc.toXml();
    // toXml writes this text as Latin-1 bytes 0xE9 and 0xB0, and the reader must return the same
    // Unicode characters.
    ASSERT_TRUE(latin1.contains("Caf\xe9 \xb0"));
    ASSERT_TRUE(ReadWeatherXml(latin1, record, {}).succeeded());
    EXPECT_EQ(record.Conditions, QString::fromUtf8("Caf\u00e9 \u00b0"));
}

TEST(DwmlErrors, HostileDocumentsEndInAnErrorOrAReading)
{
    TNOAAWeather record;
    // Deep nesting.
    const int depth = 200000;
    // 200000 nested elements must end in a result: the document is loaded and ends in a reading
    // error.
    QByteArray deep =
        "<dwml>" + QByteArray("<data>").repeated(depth) + QByteArray("</data>").repeated(depth) + "</dwml>";
    DwmlReadResult r = ReadWeatherXml(deep, record, {});
    EXPECT_TRUE(r.loaded);
    EXPECT_TRUE(r.readingError);

    // Many time layouts before any match: the search stays linear.
    DwmlTestDocument doc;
    QByteArray many = doc.toXml();
    // 100000 empty time layouts before the real ones must not change the 13 periods found.
    many.replace("<data type=\"forecast\">\n",
                 "<data type=\"forecast\">\n" + QByteArray("<time-layout/>").repeated(100000));
    r = ReadWeatherXml(many, record, {});
    EXPECT_TRUE(r.succeeded());
    EXPECT_EQ(r.periods.size(), 13);

    // Entities are not expanded; huge numbers are refused, not overflowed.
    r = ReadWeatherXml(
        "<!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;\">]><dwml>&b;</dwml>",
        record, {});
    EXPECT_FALSE(r.succeeded());
    doc = DwmlTestDocument();
    // A 20-digit knot count is a reading error, 1e308 F cannot be converted in metric mode, and
    // 2147483647 degrees is still read without error.
    doc.sustained = "99999999999999999999";
    EXPECT_TRUE(ReadWeatherXml(doc.toXml(), record, {}).readingError);
    doc = DwmlTestDocument();
    doc.temperature = "1e308";
    EXPECT_TRUE(ReadWeatherXml(doc.toXml(), record, {true, "", {}}).readingError);
    doc = DwmlTestDocument();
    doc.degrees = "2147483647";
    EXPECT_TRUE(ReadWeatherXml(doc.toXml(), record, {}).succeeded());
}
