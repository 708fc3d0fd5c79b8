// nimbora-cli sun: the JSON it prints, from the loopback observatory's real reply or computed,
// and its refusals of bad arguments.
#include "support/CliRunner.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Parses standard output as one JSON object. A parse failure is reported with both streams, and
// the object that comes back is empty, so the caller's checks fail on their own.
QJsonObject json(const CliRun& run)
{
    QJsonParseError error{};
    const QJsonObject o = QJsonDocument::fromJson(run.out, &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out.constData() << run.err.constData();
    return o;
}

// The place, day and hour offset used for both the service and the computed answer. The expected
// times below carry the offset as "-05:00".
const QStringList kWashington = {"--lat",  "38.889444",  "--lon", "-77.035278",
                                 "--date", "2024-06-20", "--tz",  "-5"};

} // namespace

TEST(CliSun, ServiceComputedAndPolar)
{
    TestDataFolder data;
    LoopbackHttpServer server;
    // The server answers the one API path with a recorded reply file.
    server.route("/api/rstt/oneday",
                 LoopbackResponse::file(
                     FixturePath("usno/washington-dc-38.889444,-77.035278-rstt-oneday-2024-06-20-tz-5.json"),
                     "application/json"));
    // Points the SunMoon service at the loopback server, so the first run asks it instead of the
    // network.
    data.writeFile("settings.ini",
                   QStringLiteral("[Services]\r\nSunMoon=%1\r\n").arg(server.baseUrl()).toUtf8());

    // --data names the data folder directly, instead of through the environment.
    const CliRun asked = RunCli(QStringList{"sun", "--data", data.path()} + kWashington);
    EXPECT_EQ(asked.exitCode, 0);
    const QJsonObject service = json(asked);
    EXPECT_EQ(service["source"].toString(), "service");
    EXPECT_EQ(service["sunrise"].toString(), "2024-06-20T04:43:00-05:00");
    EXPECT_EQ(service["sunset"].toString(), "2024-06-20T19:37:00-05:00");
    EXPECT_EQ(service["sunriseText"].toString(), "4:43a.m.");
    EXPECT_EQ(service["sunsetText"].toString(), "7:37p.m.");
    // Exactly one request, so the answer came from the server.
    EXPECT_EQ(server.requests().size(), 1);

    const QJsonObject offline =
        json(RunCli(QStringList{"sun", "--data", data.path(), "--offline"} + kWashington));
    EXPECT_EQ(offline["source"].toString(), "computed");
    const QDateTime rise = QDateTime::fromString(offline["sunrise"].toString(), Qt::ISODate);
    // The computed sunrise must lie within 60 seconds of the service's 04:43.
    EXPECT_LE(std::abs(rise.secsTo(QDateTime::fromString("2024-06-20T04:43:00-05:00", Qt::ISODate))), 60);
    EXPECT_EQ(server.requests().size(), 1); // offline asks nobody

    // Utqiagvik at midsummer: the sun does not set.
    const QJsonObject polar = json(RunCli({"sun", "--data", data.path(), "--offline", "--lat", "71.29",
                                           "--lon", "-156.79", "--date", "2024-06-20", "--tz", "-8"}));
    // With no sunrise or sunset, the times are JSON nulls and the texts are empty strings.
    EXPECT_TRUE(polar["sunrise"].isNull());
    EXPECT_TRUE(polar["sunset"].isNull());
    EXPECT_EQ(polar["sunriseText"].toString(), "");
}

TEST(CliSun, BadArgumentsAreRefusedWithTheReason)
{
    // Each case has no running server and a bad argument, and expects exit code 64, nothing on
    // standard output and the reason on the error stream. "unknown switch" omits --offline, so it
    // must be refused before anything is asked.
    const struct
    {
        const char* name;
        QStringList args;
        const char* reason;
    } cases[] = {
        {"no place", {"sun", "--offline"}, "--lat and --lon are required"},
        {"latitude out of range", {"sun", "--lat", "91", "--lon", "0", "--offline"}, "is not a latitude"},
        {"words", {"sun", "--lat", "north", "--lon", "0", "--offline"}, "is not a latitude"},
        {"bad date",
         {"sun", "--lat", "40", "--lon", "-75", "--date", "2024-02-30", "--offline"},
         "is not a date"},
        {"bad offset",
         {"sun", "--lat", "40", "--lon", "-75", "--tz", "east", "--offline"},
         "is not an offset"},
        {"unknown switch", {"sun", "--lat", "40", "--lon", "-75", "--moon"}, "unexpected argument"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.exitCode, 64) << c.name;
        EXPECT_TRUE(run.err.contains(c.reason)) << c.name << ": " << run.err.constData();
        EXPECT_TRUE(run.out.isEmpty()) << c.name;
    }
}
