// The sun times of an update ask for the city's zone, not the machine's: from the forecast
// document's own time stamps when the city's API point is not cached. The machine runs on UTC
// here, the city (Tulsa) on UTC-6. On a polar day or night the pages say that the sun does not
// rise or set.
#include "UpdateTestState.h"

#include "config/CityList.h"
#include "support/LoopbackHttpServer.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <QUrlQuery>

namespace {

QByteArray sunReply(const QString& sundata)
{
    return QStringLiteral("{\"apiversion\": \"4.0.1\", \"properties\": {\"data\": {\"sundata\": [%1]}}, "
                          "\"type\": \"Feature\"}")
        .arg(sundata)
        .toUtf8();
}

class SunZoneUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_tz = qgetenv("TZ");
        qputenv("TZ", "UTC");
        tzset();
        ASSERT_TRUE(server.isListening());
        CopyInstalledPageTemplates(data);
        data.writeFile("settings.ini",
                       QStringLiteral("[Services]\r\nForecast=%1\r\nSunMoon=%1\r\nWeatherApi=%1\r\n")
                           .arg(server.baseUrl())
                           .toUtf8());
        data.writeFile("weatherdata.ini",
                       QStringLiteral("[Forecasts]\r\nTotal=1\r\nLastIdx=0\r\nCIdx=0\r\n[Forecast0]\r\n"
                                      "City=Tulsa, OK\r\nCityCode=%1\r\nSite=TSA\r\nSunCity=Tulsa, OK\r\n")
                           .arg(server.url("/MapClick.php?lat=36.19&lon=-95.94"))
                           .toUtf8());
        QByteArray document = ReadFixture("dwml/tulsa-ok-2020-11-09-afternoon-13periods-hazard.xml");
        document.replace("https://forecast.weather.gov", server.baseUrl().toUtf8());
        document.replace("http://forecast.weather.gov", server.baseUrl().toUtf8());
        server.route("/MapClick.php", LoopbackResponse::text(document, "text/xml; charset=ISO-8859-1"));
        server.route("/showsigwx.php", LoopbackResponse::text("<pre>nothing</pre>", "text/html"));
        server.setFallback(LoopbackResponse::error(404));
        PrepareUpdateState(data, cycle);
    }

    void TearDown() override
    {
        ResetUpdateState(cycle);
        if (m_tz.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_tz);
        tzset();
    }

    void update()
    {
        CityList::LoadCityList();
        cycle.runWeatherUpdate();
    }

    QUrlQuery sunQuery() const
    {
        for (const LoopbackRequest& r : server.requests())
            if (r.path == "/api/rstt/oneday")
                return QUrlQuery(r.query);
        return {};
    }

    QByteArray m_tz;
    TestDataFolder data;
    LoopbackHttpServer server;
    UpdateCycle& cycle = UpdateCycle::Instance();
};

} // namespace

TEST_F(SunZoneUpdateTest, TheForecastDocumentsOffsetAndDateAreAsked)
{
    server.route("/api/rstt/oneday",
                 LoopbackResponse::text(
                     sunReply(R"({"phen": "Rise", "time": "06:55"}, {"phen": "Set", "time": "17:20"})"),
                     "application/json"));
    update();

    const QUrlQuery query = sunQuery();
    EXPECT_EQ(query.queryItemValue("tz"), "-6");
    // The city's date, which is the day before the machine's in the first six hours of a UTC day.
    EXPECT_EQ(query.queryItemValue("date"),
              QDateTime::currentDateTimeUtc().addSecs(-6 * 3600).date().toString(Qt::ISODate));
    EXPECT_EQ(query.queryItemValue("coords"), "36.19,-95.94");
    EXPECT_EQ(WeatherRecord().Sunrise, "6:55a.m.");
    EXPECT_EQ(WeatherRecord().Sunset, "5:20p.m.");
    // One sun request per update, after the document that told the zone.
    int sunRequests = 0;
    for (const LoopbackRequest& r : server.requests())
        sunRequests += r.path == "/api/rstt/oneday";
    EXPECT_EQ(sunRequests, 1);
    EXPECT_EQ(server.requests().first().path, "/MapClick.php");
}

TEST_F(SunZoneUpdateTest, ComputedTimesUseTheCitysZoneToo)
{
    // The service is down: the times are computed, with the document's offset. Tulsa's sunrise
    // falls between 6 and 8 a.m. local all year (a machine-zone mistake gives early afternoon).
    server.route("/api/rstt/oneday", LoopbackResponse::error(503));
    update();
    const QString sunrise = WeatherRecord().Sunrise;
    EXPECT_TRUE(sunrise.endsWith("a.m.") && (sunrise.startsWith("6:") || sunrise.startsWith("7:")))
        << sunrise.toStdString();
    EXPECT_TRUE(WeatherRecord().Sunset.endsWith("p.m.")) << WeatherRecord().Sunset.toStdString();
}

TEST_F(SunZoneUpdateTest, PolarDayAndNightAreSaidOnThePageWhileTheRecordStaysEmpty)
{
    struct Case
    {
        const char* name;
        const char* phen;
        const char* shown;
    };
    const Case cases[] = {
        {.name = "polar day",
         .phen = "Object continuously above the Horizon",
         .shown = "None today (sun up all day)"},
        {.name = "polar night",
         .phen = "Object continuously below the Horizon",
         .shown = "None today (sun down all day)"},
    };
    for (const Case& c : cases) {
        server.route(
            "/api/rstt/oneday",
            LoopbackResponse::text(sunReply(QStringLiteral("{\"phen\": \"%1\", \"time\": null}").arg(c.phen)),
                                   "application/json"));
        update();
        EXPECT_TRUE(WeatherRecord().Sunrise.isEmpty()) << c.name;
        EXPECT_TRUE(WeatherRecord().Sunset.isEmpty()) << c.name;
        EXPECT_EQ(ShownSunrise(WeatherRecord()), c.shown) << c.name;
        const QByteArray page = data.readFile("Html/conditions.html");
        EXPECT_EQ(page.count(c.shown), 2) << c.name; // sunrise and sunset cells
    }
}
