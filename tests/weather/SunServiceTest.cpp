// Sunrise and sunset from the observatory's JSON service, with the local computation whenever
// the service cannot answer, against a loopback service serving its real replies.
#include "weather/SunLookup.h"

#include "HttpTestFixture.h"
#include "weather/NOAAWeather.h"

#include <gtest/gtest.h>

using namespace SunLookup;

namespace {

const char* kWashingtonJune = "usno/washington-dc-38.889444,-77.035278-rstt-oneday-2024-06-20-tz-5.json";
// Same coordinates as the file name of kWashingtonJune, so requests built from it match that
// reply.
const GeoPoint kWashington{38.889444, -77.035278};

// A real reply with its sun list replaced, as the service writes polar days.
QByteArray polarReply(const char* phenomenon)
{
    QByteArray reply = ReadFixture(kWashingtonJune);
    // Expects the list written exactly as "sundata": [ and no ']' inside its entries, since the
    // first ']' after it is taken as its end.
    const qsizetype from = reply.indexOf("\"sundata\": [");
    const qsizetype to = reply.indexOf(']', from);
    // Keeps the twilight entry with a time and gives the polar phenomenon a null time, so only the
    // rise and set entries are missing.
    return reply.left(from) +
           "\"sundata\": [{\"phen\": \"Begin Civil Twilight\", \"time\": \"01:02\"}, {\"phen\": \"" +
           phenomenon + "\", \"time\": null}" + reply.mid(to);
}

} // namespace

// Replies from five dates across the year each give both times in the service's own form, such as
// "7:23a.m." with no space, and no polar flag.
TEST(SunServiceReply, EveryFixtureReplyGivesRiseAndSet)
{
    const struct
    {
        const char* file;
        const char* sunrise;
        const char* sunset;
    } replies[] = {
        {"usno/washington-dc-38.889444,-77.035278-rstt-oneday-2023-12-21-tz-5.json", "7:23a.m.", "4:49p.m."},
        {"usno/washington-dc-38.889444,-77.035278-rstt-oneday-2024-03-10-tz-5.json", "6:26a.m.", "6:11p.m."},
        {kWashingtonJune, "4:43a.m.", "7:37p.m."},
        {"usno/washington-dc-38.889444,-77.035278-rstt-oneday-2024-06-21-tz-5.json", "4:43a.m.", "7:37p.m."},
        {"usno/washington-dc-38.889444,-77.035278-rstt-oneday-2024-11-30-tz-5.json", "7:07a.m.", "4:47p.m."},
    };
    for (const auto& r : replies) {
        SCOPED_TRACE(r.file);
        const std::optional<ServiceDay> day = ParseServiceReply(ReadFixture(r.file));
        // ASSERT leaves the whole test, so the dereferences below run only on a parsed value and
        // later files are skipped after a failure.
        ASSERT_TRUE(day);
        EXPECT_EQ(TimeText(*day->sunrise), r.sunrise);
        EXPECT_EQ(TimeText(*day->sunset), r.sunset);
        EXPECT_FALSE(day->noCrossing);
    }
}

TEST(SunServiceReply, PolarDaysAndBadReplies)
{
    for (const char* phenomenon :
         {"Object continuously above the Horizon", "Object continuously below the Horizon"}) {
        // A polar day is a value with noCrossing set and no times; a bad reply, by contrast, is no
        // value at all.
        const std::optional<ServiceDay> polar = ParseServiceReply(polarReply(phenomenon));
        ASSERT_TRUE(polar) << phenomenon;
        EXPECT_TRUE(polar->noCrossing);
        EXPECT_FALSE(polar->sunrise || polar->sunset);
    }
    const QByteArray real = ReadFixture(kWashingtonJune);
    const struct
    {
        const char* name;
        QByteArray reply;
    } bad[] = {
        {"empty", ""},
        {"html", "<html><body>Service Unavailable</body></html>"},
        {"truncated", real.left(real.size() / 2)},
        {"no sun list", R"({"properties": {"data": {"moondata": []}}})"},
        {"sun list without crossings",
         R"({"properties": {"data": {"sundata": [{"phen": "Upper Transit", "time": "12:10"}]}}})"},
        {"impossible time", QByteArray(real).replace("\"04:43\"", "\"25:43\"")},
        {"null time", QByteArray(real).replace("\"04:43\"", "null")},
        {"array", "[1, 2]"},
    };
    // Each bad reply yields no value: an Upper Transit list has no crossing and no polar
    // phenomenon, and the "impossible" and "null" cases rewrite only the sunrise "04:43" in a copy
    // of the real reply.
    for (const auto& b : bad)
        EXPECT_FALSE(ParseServiceReply(b.reply)) << b.name;
}

TEST(SunTimes, TimeTextIsTheFormServicesWriting)
{
    const struct
    {
        int minutes;
        const char* text;
    } cases[] = {{0, "12:00a.m."},    {419, "6:59a.m."},   {725, "12:05p.m."},
                 {1439, "11:59p.m."}, {1445, "12:05a.m."}, {-10, "11:50p.m."}};
    for (const auto& c : cases)
        EXPECT_EQ(TimeText(c.minutes), c.text) << c.minutes;
}

class SunServiceTest : public HttpTest
{
protected:
    void SetUp() override
    {
        HttpTest::SetUp();
        // Points the SunMoon address at the loopback server; if the setting is refused the ASSERT
        // ends the test before any request.
        ASSERT_TRUE(
            ServiceAddresses::SetAddress(QLatin1String(ServiceAddresses::kSunMoon), server.baseUrl()));
    }
};

TEST_F(SunServiceTest, AsksWithCoordinatesDateAndOffset)
{
    server.route("/api/rstt/oneday",
                 LoopbackResponse::file(FixturePath(kWashingtonJune), "application/json"));
    // -300 is the offset in minutes, five hours west of UTC.
    const SunTimes times = FindSunTimes(kWashington, QDate(2024, 6, 20), -300, false);
    EXPECT_EQ(times.source, "service");
    EXPECT_EQ(times.sunrise, 4 * 60 + 43);
    EXPECT_EQ(times.sunset, 19 * 60 + 37);
    ASSERT_EQ(server.requests().size(), 1);
    // Coordinates go out rounded to four decimals (38.889444 to 38.8894, -77.035278 to -77.0353)
    // and the offset in hours, -300 / 60 = -5.
    EXPECT_EQ(server.lastRequest().target, "/api/rstt/oneday?date=2024-06-20&coords=38.8894,-77.0353&tz=-5");
}

TEST_F(SunServiceTest, ServiceFailuresFallBackToTheComputation)
{
    const struct
    {
        const char* name;
        LoopbackResponse response;
    } failures[] = {
        {"server error", LoopbackResponse::error(503)},
        {"html page", LoopbackResponse::text("<html>maintenance</html>", "text/html")},
        {"dropped", LoopbackResponse::drop()},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        server.route("/api/rstt/oneday", f.response);
        const SunTimes times = FindSunTimes(kWashington, QDate(2024, 6, 20), -300, false);
        EXPECT_EQ(times.source, "computed");
        ASSERT_TRUE(times.sunrise && times.sunset);
        // The computation must land within one minute of the service's 4:43 and 19:37.
        EXPECT_LE(std::abs(*times.sunrise - (4 * 60 + 43)), 1);
        EXPECT_LE(std::abs(*times.sunset - (19 * 60 + 37)), 1);
    }
}

TEST_F(SunServiceTest, PolarDayFromTheServiceLeavesTheTimesEmpty)
{
    server.route(
        "/api/rstt/oneday",
        LoopbackResponse::text(polarReply("Object continuously above the Horizon"), "application/json"));
    // A high-latitude point with an offset of -480 minutes, -8 hours.
    const SunTimes times = FindSunTimes(GeoPoint{71.29, -156.79}, QDate(2024, 6, 20), -480, false);
    // The polar answer comes from the service itself; it does not trigger the computed fallback.
    EXPECT_EQ(times.source, "service");
    EXPECT_FALSE(times.sunrise || times.sunset);
}

TEST_F(SunServiceTest, LookUpFillsTheRecordForTheCity)
{
    server.route("/api/rstt/oneday",
                 LoopbackResponse::file(FixturePath(kWashingtonJune), "application/json"));
    // The coordinates LookUp works from appear in the lat and lon of this query string.
    const QString cityCode =
        QStringLiteral("https://forecast.weather.gov/MapClick.php?lat=38.889444&lon=-77.035278");
    TNOAAWeather record;
    LookUp(record, {"Washington, DC", "Washington", cityCode, QTimeZone(-5 * 3600)}, QDate(2024, 6, 20));
    EXPECT_EQ(record.Sunrise, "4:43a.m.");
    EXPECT_EQ(record.Sunset, "7:37p.m.");

    // Offline only: no request at all. Utqiagvik in June: the sun does not set, both stay empty.
    server.clearRequests();
    // SunSource=computed sends no request; computed for June at 71.29 N, the day has no crossing,
    // so both fields stay empty.
    data.writeFile(
        "settings.ini",
        QStringLiteral("[Services]\r\nSunMoon=%1\r\nSunSource=computed\r\n").arg(server.baseUrl()).toUtf8());
    TNOAAWeather polar;
    LookUp(polar,
           {"", "Utqiagvik", "https://x.test/MapClick.php?lat=71.29&lon=-156.79", QTimeZone(-8 * 3600)},
           QDate(2024, 6, 20));
    EXPECT_TRUE(polar.Sunrise.isEmpty());
    EXPECT_TRUE(polar.Sunset.isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());

    // The form service behind its setting, as before.
    data.writeFile(
        "settings.ini",
        QStringLiteral("[Services]\r\nSunMoon=%1\r\nSunSource=form\r\n").arg(server.baseUrl()).toUtf8());
    // The form service writes "7:21 a.m." with a space; the record expects it without one.
    server.route("/cgi-bin/aa_pap.pl", LoopbackResponse::text("Sunrise 7:21 a.m.\r\nSunset 4:45 p.m.\r\n"));
    TNOAAWeather form;
    // No time zone is given for the city in this call.
    LookUp(form, {"Washington, DC", "Washington", cityCode}, QDate(2024, 6, 20));
    EXPECT_EQ(form.Sunrise, "7:21a.m.");
    // The path shows the form endpoint answered, not /api/rstt/oneday.
    EXPECT_EQ(server.lastRequest().path, "/cgi-bin/aa_pap.pl");
}
