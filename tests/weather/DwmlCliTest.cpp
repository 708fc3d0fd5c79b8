// nimbora-cli dwml, run as a user would run it.
#include "support/CliRunner.h"
#include "support/TestDataFolder.h"
#include "weather/DwmlTestDocument.h"
#include "weather/NOAAWeather.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// exitCode stays -1 unless RunCli reports one; json is the standard output parsed as one JSON
// object.
struct DwmlRun
{
    int exitCode = -1;
    QByteArray out;
    QJsonObject json;
};

// Puts the dwml subcommand before the arguments; when the output is not a JSON object,
// QJsonDocument::fromJson gives a null document and json is empty, so the lookups below fail their
// expectations rather than crash.
DwmlRun runDwml(const QStringList& args)
{
    const CliRun cli = RunCli(QStringList{"dwml"} + args);
    return {cli.exitCode, cli.out, QJsonDocument::fromJson(cli.out).object()};
}

} // namespace

TEST(DwmlCli, PrintsRecordInSlotOrderPeriodsAndHazardLink)
{
    const DwmlRun run = runDwml(
        {FixturePath("dwml/tulsa-ok-2020-11-09-afternoon-13periods-hazard.xml"), "--city", "Tulsa, OK"});
    ASSERT_EQ(run.exitCode, 0) << run.out.constData();
    EXPECT_EQ(run.json.value("loaded"), QJsonValue(true));
    EXPECT_TRUE(run.json.value("error").isNull());
    EXPECT_TRUE(
        run.json.value("hazardLink").toString().startsWith("http://forecast.weather.gov/showsigwx.php?"));

    const QJsonObject record = run.json.value("record").toObject();
    EXPECT_EQ(record.value("CityName").toString(), "Tulsa, OK");
    EXPECT_EQ(record.value("Temperature").toString(), "78");
    EXPECT_EQ(record.value("TempUnit").toString(), "F");
    EXPECT_EQ(record.value("DownloadedAt").toString(), "");
    EXPECT_EQ(record.value("AlertActive"), QJsonValue(false));

    // Field order as printed: the 45 slots, then the flag.
    const QString text = QString::fromUtf8(run.out);
    // Scanning starts 9 characters past the start of the "record" key, its 8 quoted characters
    // plus the colon, and collects each quoted key up to the first "periods", so the record must
    // be printed before the periods.
    const int recordStart = text.indexOf("\"record\"");
    QStringList keys;
    const QRegularExpression key("\"([A-Za-z0-9]+)\":");
    for (auto it = key.globalMatch(text, recordStart + 9); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (name == "periods")
            break;
        keys << name;
    }
    // The printed record must list every slot in slotNames() order and then AlertActive.
    EXPECT_EQ(keys, TNOAAWeather::slotNames() + QStringList{"AlertActive"});

    const QJsonArray periods = run.json.value("periods").toArray();
    ASSERT_EQ(periods.size(), 13);
    const QJsonObject first = periods.at(0).toObject();
    EXPECT_EQ(first.value("PeriodName").toString(), "This Afternoon");
    EXPECT_EQ(first.value("PeriodTemp").toString(), "78");
    // Each period object carries exactly six keys.
    EXPECT_EQ(first.keys().size(), 6);
}

TEST(DwmlCli, MetricModeAndKeptValues)
{
    const QString denver = FixturePath("dwml/denver-co-2020-12-30.xml");
    DwmlRun run =
        runDwml({denver, "--metric", "--city", "Denver", "--kept-city", "Denver", "--kept-pressure", "1020"});
    ASSERT_EQ(run.exitCode, 0);
    QJsonObject record = run.json.value("record").toObject();
    EXPECT_EQ(record.value("Temperature").toString(), "-1");
    EXPECT_EQ(record.value("Pressure").toString(), "1018.63");
    EXPECT_EQ(record.value("PressureUnit").toString(), "mb");
    EXPECT_EQ(record.value("PressureTrend").toString(), "Falling");

    // A kept city of Boulder differs from Denver, so the kept 31.00 is ignored and the trend
    // starts over as Steady.
    run = runDwml({denver, "--city", "Denver", "--kept-city", "Boulder", "--kept-pressure", "31.00"});
    EXPECT_EQ(run.json.value("record").toObject().value("PressureTrend").toString(), "Steady");
}

TEST(DwmlCli, ExitCodesForMissingFilesAndReadingErrors)
{
    TestDataFolder data;
    // A missing file exits with 1, reports not loaded and leaves error null.
    DwmlRun run = runDwml({data.path() + "missing.xml"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.json.value("loaded"), QJsonValue(false));
    EXPECT_TRUE(run.json.value("error").isNull());

    DwmlTestDocument doc;
    // A non-numeric wind speed is a reading error: exit code 2, an error quoting the value, and
    // fields read before it, such as Temperature, still printed.
    doc.sustained = "fast";
    run = runDwml({data.writeFile("bad.xml", doc.toXml())});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.json.value("loaded"), QJsonValue(true));
    EXPECT_TRUE(run.json.value("error").toString().contains("fast"));
    EXPECT_EQ(run.json.value("record").toObject().value("Temperature").toString(), "50"); // partial record

    // Without a file argument the command must fail with some nonzero code.
    run = runDwml({});
    EXPECT_NE(run.exitCode, 0);
}
