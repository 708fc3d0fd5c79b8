// The weather service's JSON API replies read into the weather record and forecast periods:
// the real replies of tests/fixtures/nws-api, then the hostile ones.
#include "weather/ForecastApiReader.h"

#include "alerts/AlertText.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace ForecastApiReader;

// Lets gtest print QString values as quoted text in failure messages instead of as raw bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Names handed to ReadFixture, relative to the test data folder.
const char* kRoxboro = "nws-api/roxboro-nc-ktdf-observations-latest-2026-09-24.json";
const char* kLauderdale = "nws-api/fort-lauderdale-fl-kfll-observations-latest-2022-03-02.json";
const char* kAnaheimForecast = "nws-api/anaheim-ca-sgx-38,66-forecast-us-2026-07-02.json";

// Reader options for one unit mode, with the city Durham, no kept earlier update and a time zone
// in which the observation time is shown.
ObservationOptions options(bool metric, const char* zone = "America/New_York")
{
    ObservationOptions o;
    o.dwml = {metric, QStringLiteral("Durham"), {}};
    o.zone = QTimeZone(zone);
    return o;
}

// Reads into a record that already carries a city and the chosen units, so a test can check what
// the reader keeps from the caller. The options name the same city, which the pressure trend
// depends on.
Read<Observation> observe(const QByteArray& json, bool metric = false)
{
    TNOAAWeather record;
    record.CityName = QStringLiteral("Durham");
    SetWeatherUnits(record, metric);
    return ReadObservation(json, record, options(metric));
}

} // namespace

TEST(ForecastApiReader, PointsOfThreeYears)
{
    const struct
    {
        const char* file;
        const char* forecast;
        const char* stations;
        const char* zone;
        const char* city;
        const char* grid;
    } points[] = {
        {"nws-api/durham-nc-36.091,-78.902-points-2026-09-24.json",
         "https://api.weather.gov/gridpoints/RAH/63,70/forecast",
         "https://api.weather.gov/gridpoints/RAH/63,70/stations", "America/New_York", "Durham", "RAH 63,70"},
        {"nws-api/anaheim-ca-33.8,-117.882-points-2026-07-02.json",
         "https://api.weather.gov/gridpoints/SGX/38,66/forecast",
         "https://api.weather.gov/gridpoints/SGX/38,66/stations", "America/Los_Angeles", "Anaheim",
         "SGX 38,66"},
        {"nws-api/sumatra-fl-30,-85-points-2023.json",
         "https://api.weather.gov/gridpoints/TAE/58,65/forecast",
         "https://api.weather.gov/gridpoints/TAE/58,65/stations", "America/New_York", "Sumatra", "TAE 58,65"},
    };
    for (const auto& p : points) {
        // Each point reply must give its forecast and stations addresses, time zone, city and
        // grid.
        SCOPED_TRACE(p.file);
        const Read<Point> point = ReadPoint(ReadFixture(p.file));
        ASSERT_TRUE(point) << point.error.toStdString();
        EXPECT_EQ(point.value->forecastUrl, p.forecast);
        EXPECT_EQ(point.value->stationsUrl, p.stations);
        EXPECT_EQ(point.value->timeZone, p.zone);
        EXPECT_EQ(point.value->city, p.city);
        // The grid id and both coordinates are joined as "ID X,Y" so that one comparison covers
        // all three fields.
        EXPECT_EQ(QStringLiteral("%1 %2,%3")
                      .arg(point.value->gridId)
                      .arg(point.value->gridX)
                      .arg(point.value->gridY),
                  p.grid);
    }
    const Read<QString> station =
        ReadFirstStation(ReadFixture("nws-api/columbus-oh-area-gridpoints-stations-2023.json"));
    // value_or turns a failed read into an empty string, so the check fails instead of touching an
    // empty optional.
    EXPECT_EQ(station.value.value_or(QString()), "KCMH");
}

TEST(ForecastApiReader, ForecastPeriodsInBothModes)
{
    // false keeps the reply's Fahrenheit; the read with true below converts to Celsius and rounds.
    const Read<ForecastPeriods> us = ReadForecast(ReadFixture(kAnaheimForecast), false);
    ASSERT_TRUE(us) << us.error.toStdString();
    ASSERT_EQ(us.value->size(), 14);
    const ForecastPeriod& today = us.value->at(0);
    EXPECT_EQ(today.PeriodName, "Today");
    EXPECT_EQ(today.PeriodSummary, "Mostly Sunny");
    EXPECT_EQ(today.PeriodIcon, "sct");
    EXPECT_EQ(today.PeriodPrecipitation, "0");
    EXPECT_EQ(today.PeriodTemp, "78");
    EXPECT_EQ(today.PeriodText, "Mostly sunny, with a high near 78. Southwest wind 0 to 10 mph.");
    EXPECT_EQ(us.value->at(1).PeriodIcon, "nfew");
    EXPECT_EQ(us.value->at(1).PeriodTemp, "61");

    const Read<ForecastPeriods> metric = ReadForecast(ReadFixture(kAnaheimForecast), true);
    ASSERT_TRUE(metric);
    EXPECT_EQ(metric.value->at(0).PeriodTemp, "26"); // 78 °F = 25.6 °C
    EXPECT_EQ(metric.value->at(1).PeriodTemp, "16"); // 61 °F = 16.1 °C
}

// Each case reads one fixture in one unit mode and compares the record's texts. Metric values are
// converted from the reply: its pressure of 102570 shows as 1025.7 and its visibility of 16090 as
// 16.09, while US mode gives 30.29 and 10.00.
TEST(ForecastApiReader, ObservationConvertedAsTheDocumentIs)
{
    const struct
    {
        const char* name;
        const char* file;
        bool metric;
        const char *temperature, *dewPoint, *humidity, *pressure, *windSpeed, *windGust, *direction,
            *visibility;
    } cases[] = {
        {"Roxboro", kRoxboro, false, "54", "52", "94", "30.29", "9", "20", "N", "10.00"},
        {"RoxboroMetric", kRoxboro, true, "12", "11", "94", "1025.7", "15", "32", "N", "16.09"},
        {"LauderdaleNoGust", kLauderdale, false, "73", "65", "76", "30.08", "5", "NA", "NNE", "10.00"},
        {"LauderdaleMetric", kLauderdale, true, "23", "18", "76", "1018.6", "8", "NA", "NNE", "16.09"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Read<Observation> read = observe(ReadFixture(c.file), c.metric);
        ASSERT_TRUE(read) << read.error.toStdString();
        const TNOAAWeather& w = read.value->record;
        EXPECT_EQ(w.Temperature, c.temperature);
        EXPECT_EQ(w.DewPoint, c.dewPoint);
        EXPECT_EQ(w.Humidity, c.humidity);
        EXPECT_EQ(w.Pressure, c.pressure);
        // With no kept earlier update, the previous pressure is the current one, so the trend is
        // Steady.
        EXPECT_EQ(w.PreviousPressure, c.pressure);
        EXPECT_EQ(w.PressureTrend, "Steady");
        EXPECT_EQ(w.WindSpeed, c.windSpeed);
        EXPECT_EQ(w.WindGust, c.windGust);
        EXPECT_EQ(w.WindDirection, c.direction);
        EXPECT_EQ(w.Visibility, c.visibility);
        // Feels-like is not fixed per case; it must equal what FeelsLikeFor gives for the record's
        // own temperature and wind.
        EXPECT_EQ(w.FeelsLike, FeelsLikeFor(w.Temperature, w.WindSpeed, c.metric));
        EXPECT_EQ(w.CityName, "Durham"); // what the caller set stays
        EXPECT_TRUE(read.value->warnings.isEmpty());
    }
    const TNOAAWeather roxboro = observe(ReadFixture(kRoxboro)).value->record;
    EXPECT_EQ(roxboro.Conditions, "Cloudy");
    EXPECT_EQ(roxboro.IconName, "ovc");
    // WindDegrees keeps the reply's 360, while WindDirection shows it as N.
    EXPECT_EQ(roxboro.WindDegrees, "360");
    EXPECT_EQ(roxboro.Elevation, "610");
    EXPECT_EQ(roxboro.ElevationUnit, "ft");
    EXPECT_EQ(roxboro.AreaDescription, "Roxboro, Person County Airport");
    // The observation's own time in the city's zone: an old observation shows its age.
    EXPECT_EQ(roxboro.ObservationTime, "2026-09-24T09:55:00-04:00");
    EXPECT_EQ(roxboro.ObservedAt, "2026-09-24 09:55:00-04:00");
    // A night observation's icon name gets the n prefix.
    EXPECT_EQ(observe(ReadFixture(kLauderdale)).value->record.IconName, "nbkn");
}

// The reply's pressure reads as 30.29: against a kept 30.35 it is falling, and against 30.20 it is
// rising. The kept pressure only counts when its city matches the options' city, so Elsewhere
// gives Steady.
TEST(ForecastApiReader, PressureTrendAgainstThePreviousUpdate)
{
    TNOAAWeather record;
    ObservationOptions o = options(false);
    o.dwml.kept = {QStringLiteral("Durham"), QStringLiteral("30.35")};
    EXPECT_EQ(ReadObservation(ReadFixture(kRoxboro), record, o).value->record.PressureTrend, "Falling");
    o.dwml.kept = {QStringLiteral("Durham"), QStringLiteral("30.20")};
    EXPECT_EQ(ReadObservation(ReadFixture(kRoxboro), record, o).value->record.PressureTrend, "Rising");
    o.dwml.kept = {QStringLiteral("Elsewhere"), QStringLiteral("30.20")};
    EXPECT_EQ(ReadObservation(ReadFixture(kRoxboro), record, o).value->record.PressureTrend, "Steady");
}

TEST(ForecastApiReader, HostileObservationReplies)
{
    // Every measured value, the description and the icon of the real reply are blanked, and the
    // read must still succeed.
    const QByteArray real = ReadFixture(kRoxboro);
    QByteArray allNull = real;
    // QByteArray::replace returns the array itself, so the calls chain, and each call replaces
    // every match.
    allNull.replace(QByteArrayLiteral("\"value\": 12,"), "\"value\": null,")
        .replace("\"value\": 11,", "\"value\": null,")
        .replace("\"value\": 360,", "\"value\": null,")
        .replace("\"value\": 14.76,", "\"value\": null,")
        .replace("\"value\": 31.68,", "\"value\": null,")
        .replace("\"value\": 102570,", "\"value\": null,")
        .replace("\"value\": 16090,", "\"value\": null,")
        .replace("\"value\": 93.602371756764,", "\"value\": null,")
        .replace("\"textDescription\": \"Cloudy\"", "\"textDescription\": \"\"")
        .replace("\"icon\": \"https://api.weather.gov/icons/land/day/ovc?size=medium\"", "\"icon\": null");
    const Read<Observation> nulls = observe(allNull);
    ASSERT_TRUE(nulls) << nulls.error.toStdString();
    const TNOAAWeather& n = nulls.value->record;
    // Blank measurements read as NA, but wind speed and direction stay empty, the icon name
    // becomes na and the icon address the text NULL.
    for (const QString& value : {n.Temperature, n.DewPoint, n.Humidity, n.Pressure, n.Visibility, n.WindGust,
                                 n.WindDegrees, n.FeelsLike, n.Conditions})
        EXPECT_EQ(value, "NA");
    EXPECT_TRUE(n.WindSpeed.isEmpty());
    EXPECT_TRUE(n.WindDirection.isEmpty());
    EXPECT_EQ(n.IconName, "na");
    EXPECT_EQ(n.IconUrl, "NULL");

    // Only the temperature's unit code changes, to one the reader does not know.
    QByteArray kelvin = real;
    kelvin.replace("\"unitCode\": \"wmoUnit:degC\",\n            \"value\": 12,",
                   "\"unitCode\": \"wmoUnit:K\",\n            \"value\": 285.15,");
    const Read<Observation> odd = observe(kelvin);
    ASSERT_TRUE(odd);
    // An unknown unit turns just that field into NA and adds a warning; the read itself succeeds.
    EXPECT_EQ(odd.value->record.Temperature, "NA");
    EXPECT_EQ(odd.value->warnings, QStringList{"temperature in unknown unit \"K\""});
    EXPECT_EQ(odd.value->record.DewPoint, "52"); // the rest is read

    // Replies the reader must refuse, each with a non-empty error: nothing, a web page, JSON cut
    // to two thirds, no properties, an observation without a time, and a problem document.
    const struct
    {
        const char* name;
        QByteArray reply;
    } refused[] = {
        {"empty", ""},
        {"html", "<!DOCTYPE html><html><body><h1>403 Forbidden</h1></body></html>"},
        {"truncated", real.left(real.size() * 2 / 3)},
        {"no properties", R"({"type": "Feature"})"},
        {"no time",
         QByteArray(real).replace("\"timestamp\": \"2026-09-24T13:55:00+00:00\"", "\"timestamp\": null")},
        {"problem document",
         R"({"correlationId": "1", "title": "Unexpected Problem", "status": 500, "type": "https://api.weather.gov/problems/UnexpectedProblem"})"},
    };
    for (const auto& r : refused) {
        const Read<Observation> read = observe(r.reply);
        EXPECT_FALSE(read) << r.name;
        EXPECT_FALSE(read.error.isEmpty()) << r.name;
    }
}

TEST(ForecastApiReader, HostileForecastAndPointReplies)
{
    const QByteArray real = ReadFixture(kAnaheimForecast);
    // A forecast is refused when it is not JSON, has no periods, has a period without a
    // temperature, or uses a temperature unit the reader does not know.
    const struct
    {
        const char* name;
        QByteArray reply;
    } refused[] = {
        {"empty", ""},
        {"html", "<html>Service Unavailable</html>"},
        {"truncated", real.left(4000)},
        {"no periods", R"({"properties": {"periods": []}})"},
        {"null temperature", QByteArray(real).replace("\"temperature\": 78,", "\"temperature\": null,")},
        {"kelvin", QByteArray(real).replace("\"temperatureUnit\": \"F\"", "\"temperatureUnit\": \"K\"")},
    };
    for (const auto& r : refused)
        EXPECT_FALSE(ReadForecast(r.reply, false)) << r.name;

    QByteArray nullPrecipitation = real;
    // Every "value": 0 at the end of a line becomes null; the reply still reads, and the first
    // period's precipitation is empty rather than 0.
    nullPrecipitation.replace("\"value\": 0\n", "\"value\": null\n");
    const Read<ForecastPeriods> read = ReadForecast(nullPrecipitation, false);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read.value->at(0).PeriodPrecipitation.isEmpty());

    // A point reply without a forecast address is refused, and so is a station identifier with
    // path characters.
    EXPECT_FALSE(ReadPoint("<html></html>"));
    EXPECT_FALSE(ReadPoint(R"({"properties": {"forecast": null}})"));
    EXPECT_FALSE(ReadFirstStation(R"({"features": [{"properties": {"stationIdentifier": "../../x"}}]})"));
}

TEST(ForecastApiReader, AlertsBecomeTheHazardPageTheAlertCheckReads)
{
    // The alert list becomes the hazard page that the alert check cleans. After
    // AlertText::CleanAlertLines and dropping blank lines, the first line must be the headline,
    // and both alerts' texts must be on the page.
    const Read<Alerts> alerts =
        ReadAlerts(ReadFixture("nws-api/phoenix-az-alerts-active-point-33.25,-112.30-2024-07-18.json"));
    ASSERT_TRUE(alerts) << alerts.error.toStdString();
    EXPECT_EQ(alerts.value->count, 2);
    EXPECT_EQ(
        alerts.value->headline,
        "Excessive Heat Warning issued July 18 at 12:47PM MST until July 20 at 8:00PM MST by NWS Phoenix AZ");
    QStringList lines = AlertText::CleanAlertLines(alerts.value->hazardPage);
    lines.removeAll(QString());
    const QString text = lines.join(u'\n');
    EXPECT_EQ(lines.first(), alerts.value->headline);
    EXPECT_TRUE(text.contains("* WHAT...Dangerously hot conditions."));
    EXPECT_TRUE(text.contains("An Excessive Heat Warning means that a period of very hot"));
    EXPECT_TRUE(text.contains("Air Quality Alert issued July 18 at 8:13AM MST by NWS Phoenix AZ"));
    EXPECT_TRUE(text.contains("(ADEQ) has issued an"));
    EXPECT_GE(lines.size(), 5); // enough lines to count as an alert

    // An empty alert list reads with count 0 and no page or headline, while a reply without a
    // feature list is refused.
    const Read<Alerts> none = ReadAlerts(
        ReadFixture("nws-api/minneapolis-mn-alerts-active-point-44.9869,-93.2926-empty-2024-01-12.json"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none.value->count, 0);
    EXPECT_TRUE(none.value->hazardPage.isEmpty());
    EXPECT_TRUE(none.value->headline.isEmpty());

    EXPECT_FALSE(ReadAlerts("<html>503</html>"));
    EXPECT_FALSE(ReadAlerts(R"({"title": "no list"})"));
    // Markup inside an alert stays text.
    const Read<Alerts> markup =
        ReadAlerts(R"({"features": [{"properties": {"event": "Test", "headline": "<b>A</b> & </pre>"}}]})");
    ASSERT_TRUE(markup);
    // The headline's tags and ampersand reach the page as HTML entities.
    EXPECT_TRUE(markup.value->hazardPage.contains("&lt;b&gt;A&lt;/b&gt; &amp; &lt;/pre&gt;"));
}

TEST(ForecastApiReader, IconNames)
{
    // Day and night icons differ by an n prefix, names are shortened (rain_showers becomes shra),
    // only the part before a slash counts (snow,70/rain_snow,90 gives nsn70), and an unknown or
    // empty address gives na.
    const struct
    {
        const char* url;
        const char* name;
    } icons[] = {
        {"https://api.weather.gov/icons/land/day/sct?size=medium", "sct"},
        {"https://api.weather.gov/icons/land/night/few?size=medium", "nfew"},
        {"https://api.weather.gov/icons/land/day/rain_showers,40?size=medium", "shra40"},
        {"https://api.weather.gov/icons/land/night/snow,70/rain_snow,90?size=medium", "nsn70"},
        {"https://api.weather.gov/icons/land/day/tsra_hi,4?size=medium", "hi_tsra10"},
        {"https://api.weather.gov/icons/land/night/rain_showers_hi?size=medium", "hi_nshwrs"},
        {"https://api.weather.gov/icons/land/day/unknown_thing?size=medium", "na"},
        {"", "na"},
    };
    for (const auto& i : icons)
        EXPECT_EQ(IconName(QString::fromLatin1(i.url)), i.name) << i.url;
}

// Terminal escapes and line breaks of a reply never reach the record: one-line texts lose them
// (a break becomes a blank), the alert's own texts keep their line breaks.
TEST(ForecastApiReader, ControlCharactersOfTheRepliesAreDropped)
{
    const Read<Observation> observed = observe(R"({"properties": {"timestamp": "2026-09-24T12:00:00+00:00",
        "textDescription": "Fog\u001b[5m\nand Mist", "stationName": "Rox\u009bboro\u0007"}})");
    ASSERT_TRUE(observed) << observed.error.toStdString();
    // The ESC is dropped but the printable [5m after it stays, and the line break becomes a blank.
    EXPECT_EQ(observed.value->record.Conditions, "Fog[5m and Mist");
    // The C1 control U+009B and the bell are dropped as well.
    EXPECT_EQ(observed.value->record.AreaDescription, "Roxboro");

    const Read<ForecastPeriods> periods =
        ReadForecast(R"({"properties": {"periods": [{"name": "To\u0007night",
        "temperature": 50, "temperatureUnit": "F", "shortForecast": "Rain\r\nLikely",
        "detailedForecast": "A\u001b]0;title\u0007 B"}]}})",
                     false);
    ASSERT_TRUE(periods) << periods.error.toStdString();
    EXPECT_EQ(periods.value->first().PeriodName, "Tonight");
    EXPECT_EQ(periods.value->first().PeriodSummary, "Rain Likely");
    EXPECT_EQ(periods.value->first().PeriodText, "A]0;title B");

    const Read<Alerts> alerts = ReadAlerts(R"({"features": [{"properties": {"event": "Flood",
        "headline": "Flood\nWarning\u001b[1m", "description": "Line one\u001b[2J\nLine two"}}]})");
    ASSERT_TRUE(alerts) << alerts.error.toStdString();
    // The headline is one-line text, so its break becomes a blank.
    EXPECT_EQ(alerts.value->headline, "Flood Warning[1m");
    // The description keeps its line break but loses the ESC.
    EXPECT_TRUE(alerts.value->hazardPage.contains("Line one[2J\nLine two"))
        << alerts.value->hazardPage.toStdString();
    EXPECT_FALSE(alerts.value->hazardPage.contains(QChar(0x1b)));
}
