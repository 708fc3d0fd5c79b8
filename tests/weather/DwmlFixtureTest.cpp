// The reader on real documents written by the weather service (tests/fixtures/dwml).
#include "support/TestDataFolder.h"
#include "weather/DwmlReader.h"

#include <gtest/gtest.h>

namespace {

// One row per document: the expected record values, then the period count and the first and last
// periods.
struct Expected
{
    const char* file;
    // record
    const char* observationTime;
    const char* area;
    const char* latitude;
    const char* temperature;
    const char* windSpeed;
    const char* windGust;
    const char* windDirection;
    const char* feelsLike;
    const char* conditions;
    const char* iconName;
    const char* pressure;
    const char* moreInfo;
    const char* headline;
    const char* hazardLink;
    // periods
    int periods;
    const char* firstName;
    const char* firstIcon;
    const char* firstTemp;
    const char* lastName;
    const char* lastTemp;
};

// An empty headline and link mean the document has no hazard; "NA" is a gust the document does not
// give.
const Expected kFixtures[] = {
    {"dwml/denver-co-2020-12-30.xml",
     "2020-12-30T09:53:00-07:00",
     "Denver - Centennial Airport, CO",
     "39.56",
     "31",
     "8",
     "NA",
     "SSW",
     "24",
     "Fair",
     "sct",
     "30.08",
     "http://www.nws.noaa.gov/data/obhistory/KAPA.html",
     "",
     "",
     13,
     "Today",
     "few",
     "42",
     "Tuesday",
     "46"},
    {"dwml/austin-tx-2023-02-26-night-first-areadesc.xml",
     "2023-02-26T19:53:00-06:00",
     "Austin-Bergstrom International Airport, TX",
     "30.18",
     "71",
     "16",
     "35",
     "S",
     "71",
     "A Few Clouds",
     "nfew",
     "29.74",
     "https://www.nws.noaa.gov/data/obhistory/KAUS.html",
     "",
     "",
     14,
     "Tonight",
     "nsct",
     "59",
     "Sunday",
     "74"},
    {"dwml/tulsa-ok-2020-11-09-afternoon-13periods-hazard.xml",
     "2020-11-09T15:53:00-06:00",
     "Tulsa, Tulsa International Airport, OK",
     "36.2",
     "78",
     "17",
     "NA",
     "S",
     "80",
     "Mostly Cloudy",
     "bkn",
     "29.81",
     "http://www.nws.noaa.gov/data/obhistory/KTUL.html",
     "Hazardous Weather Outlook",
     "http://forecast.weather.gov/"
     "showsigwx.php?warnzone=OKZ060&warncounty=OKC143&firewxzone=OKZ060&local_place1=3+"
     "Miles+NNW+Tulsa+OK&product1=Hazardous+Weather+Outlook",
     13,
     "This Afternoon",
     "bkn",
     "78",
     "Sunday",
     "65"},
    {"dwml/riverlea-oh-2016-02-27-reformatted-hazard.xml",
     "2016-02-27T12:53:00-05:00",
     "Columbus, Ohio State University Airport, OH",
     "40.08",
     "42",
     "13",
     "NA",
     "SSW",
     "35",
     "Fair",
     "sct",
     "30.08",
     "http://www.nws.noaa.gov/data/obhistory/KOSU.html",
     "Hazardous Weather Outlook",
     "http://forecast.weather.gov/"
     "showsigwx.php?warnzone=OHZ055&warncounty=OHC049&firewxzone=OHZ055&local_place1="
     "Riverlea+OH&product1=Hazardous+Weather+Outlook",
     13,
     "This Afternoon",
     "few",
     "45",
     "Friday",
     "38"},
    {"dwml/ann-arbor-mi-2025-11-22-reformatted-dualimage.xml",
     "2025-11-22T16:53:00-05:00",
     "Ann Arbor, Ann Arbor Municipal Airport, MI",
     "42.22",
     "40",
     "6",
     "NA",
     "WSW",
     "36",
     "Fair",
     "sct",
     "30.03",
     "https://www.nws.noaa.gov/data/obhistory/KARB.html",
     "",
     "",
     14,
     "Tonight",
     "nbkn",
     "34",
     "Saturday",
     "35"},
};

} // namespace

TEST(DwmlFixtures, RealDocumentsReadCompletely)
{
    for (const Expected& e : kFixtures) {
        // SCOPED_TRACE names the file in every failure inside this iteration.
        SCOPED_TRACE(e.file);
        TNOAAWeather w;
        // The same city is set and passed as current with no kept values, so this is a first
        // update: PressureTrend is Steady and PreviousPressure equals Pressure.
        w.CityName = "Somewhere";
        SetWeatherUnits(w, false);
        const DwmlReadResult r = ReadWeatherDocument(FixturePath(e.file), w, {false, "Somewhere", {}});
        ASSERT_TRUE(r.loaded) << qPrintable(r.errorMessage);
        ASSERT_FALSE(r.readingError) << qPrintable(r.errorMessage);

        EXPECT_EQ(w.ObservationTime, e.observationTime);
        // ObservedAt is ObservationTime with its 'T' replaced by a blank.
        EXPECT_EQ(w.ObservedAt, QString(e.observationTime).replace('T', ' '));
        EXPECT_EQ(w.AreaDescription, e.area);
        EXPECT_EQ(w.Latitude, e.latitude);
        EXPECT_EQ(w.ElevationUnit, "ft");
        EXPECT_EQ(w.Temperature, e.temperature);
        EXPECT_EQ(w.WindSpeed, e.windSpeed);
        EXPECT_EQ(w.WindGust, e.windGust);
        EXPECT_EQ(w.WindDirection, e.windDirection);
        EXPECT_EQ(w.FeelsLike, e.feelsLike);
        EXPECT_EQ(w.Conditions, e.conditions);
        EXPECT_EQ(w.Visibility, "10.00");
        EXPECT_EQ(w.IconName, e.iconName);
        EXPECT_EQ(w.Pressure, e.pressure);
        EXPECT_EQ(w.PreviousPressure, e.pressure);
        EXPECT_EQ(w.PressureTrend, "Steady");
        EXPECT_EQ(w.MoreInfoUrl, e.moreInfo);
        EXPECT_EQ(w.AlertHeadline, e.headline);
        EXPECT_EQ(r.hazardLink, e.hazardLink);
        // CityName keeps the caller's value, and DownloadedAt stays empty after reading a
        // document.
        EXPECT_EQ(w.CityName, "Somewhere");
        EXPECT_EQ(w.TempUnit, "F");
        EXPECT_EQ(w.DownloadedAt, "");
        EXPECT_FALSE(w.AlertActive);

        ASSERT_EQ(r.periods.size(), e.periods);
        EXPECT_EQ(r.periods.first().PeriodName, e.firstName);
        EXPECT_EQ(r.periods.first().PeriodIcon, e.firstIcon);
        EXPECT_EQ(r.periods.first().PeriodTemp, e.firstTemp);
        EXPECT_EQ(r.periods.last().PeriodName, e.lastName);
        EXPECT_EQ(r.periods.last().PeriodTemp, e.lastTemp);
        // Every period needs a summary, text and icon name; "DualImage" as an icon would mean a
        // combined link was not turned into a name.
        for (const ForecastPeriod& p : r.periods) {
            EXPECT_FALSE(p.PeriodSummary.isEmpty()) << qPrintable(p.PeriodName);
            EXPECT_FALSE(p.PeriodText.trimmed().isEmpty()) << qPrintable(p.PeriodName);
            EXPECT_FALSE(p.PeriodIcon.isEmpty());
            EXPECT_NE(p.PeriodIcon, "DualImage");
        }
    }
}

// Combined-icon links take the name from i and the percentage from ip, and ip also gives
// PeriodPrecipitation: 80 for the eighth period, empty for the first, which has no ip.
TEST(DwmlFixtures, CombinedIconsTakeTheirLeftHalf)
{
    TNOAAWeather w;
    DwmlReadResult r =
        ReadWeatherDocument(FixturePath("dwml/riverlea-oh-2016-02-27-reformatted-hazard.xml"), w, {});
    ASSERT_TRUE(r.succeeded());
    // i=bkn&j=ra&jp=60, i=nra&j=nra_sn&ip=80&jp=60, i=sn&j=bkn&ip=30; links wrapped over lines.
    EXPECT_EQ(r.periods.at(6).PeriodIcon, "bkn");
    EXPECT_EQ(r.periods.at(7).PeriodIcon, "nra80");
    EXPECT_EQ(r.periods.at(8).PeriodIcon, "sn30");
    EXPECT_EQ(r.periods.at(3).PeriodIcon, "nshra60");
    EXPECT_EQ(r.periods.at(7).PeriodPrecipitation, "80");
    EXPECT_EQ(r.periods.at(0).PeriodPrecipitation, "");
    EXPECT_EQ(w.IconUrl, "http://forecast.weather.gov/newimages/medium/sct.png");

    r = ReadWeatherDocument(FixturePath("dwml/austin-tx-2023-02-26-night-first-areadesc.xml"), w, {});
    ASSERT_TRUE(r.succeeded());
    // The combined link of this night period gives hi_ntsra with its 20 percent.
    EXPECT_EQ(r.periods.at(8).PeriodIcon, "hi_ntsra20");
    EXPECT_EQ(r.periods.at(8).PeriodName, "Thursday Night");
}

// 31 F is -0.56 C and gives "-1", and 30.08 inHg * 33.8639 = 1018.63 mb; the converted "-1" starts
// with a sign, so no wind chill applies and FeelsLike is -1 where imperial mode gives 24.
TEST(DwmlFixtures, MetricModeConvertsTheObservation)
{
    TNOAAWeather w;
    SetWeatherUnits(w, true);
    const DwmlReadResult r =
        ReadWeatherDocument(FixturePath("dwml/denver-co-2020-12-30.xml"), w, {true, "", {}});
    ASSERT_TRUE(r.succeeded()) << qPrintable(r.errorMessage);
    EXPECT_EQ(w.Temperature, "-1");
    EXPECT_EQ(w.DewPoint, "-16");
    EXPECT_EQ(w.Pressure, "1018.63");
    EXPECT_EQ(w.WindSpeed, "13");
    EXPECT_EQ(w.FeelsLike, "-1");
    EXPECT_EQ(w.SpeedUnit, "Kph");
    EXPECT_EQ(r.periods.first().PeriodTemp, "42"); // forecast values are not converted
}

TEST(DwmlFixtures, EveryTruncationOfARealDocumentFailsCleanly)
{
    const QByteArray full = ReadFixture("dwml/tulsa-ok-2020-11-09-afternoon-13periods-hazard.xml");
    ASSERT_FALSE(full.isEmpty());
    // Prefixes grow by 97 bytes from 0 to just before the closing </dwml>, so each is an
    // unfinished document and must fail, either unloaded or with a reading error.
    for (qsizetype length = 0; length < full.lastIndexOf("</dwml>"); length += 97) {
        TNOAAWeather w;
        const DwmlReadResult r = ReadWeatherXml(full.left(length), w, {});
        EXPECT_FALSE(r.succeeded()) << length;
    }
}
