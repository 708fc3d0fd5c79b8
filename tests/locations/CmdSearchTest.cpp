// nimbora-cli search against the loopback site double.
#include "PlacesFixture.h"
#include "SearchSiteDouble.h"

#include "support/CliRunner.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// Runs nimbora-cli search with this test's data folder (APPDATA + "/Nimbora/").
CliRun runSearch(const QStringList& args, const QString& dataFolder)
{
    // site.data.path() ends in "/Nimbora/", and the CLI looks under APPDATA plus that folder.
    // Chopping those nine characters gives the parent: a data folder "/tmp/x/Nimbora/" becomes
    // APPDATA "/tmp/x".
    QString appData = dataFolder;
    appData.chop(QStringLiteral("/Nimbora/").size());
    // Starting from the system environment keeps every other variable as it is; only APPDATA is
    // replaced.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("APPDATA"), appData);
    return RunCli(QStringList{QStringLiteral("search")} + args, env, 60000);
}

TEST(CmdSearch, FoundPlacePrintsJsonAndExitsZero)
{
    SearchSiteDouble site;
    // --friendly supplies the name stored as City and --sun-city the SunCity, while the search
    // text becomes NoaaCity. CityCode and Radar are built from the double's base address.
    const CliRun run =
        runSearch({QStringLiteral("Seattle, WA"), QStringLiteral("--sun-city"), QStringLiteral("Seattle, WA"),
                   QStringLiteral("--friendly"), QStringLiteral("Home")},
                  site.data.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(run.out).object();
    EXPECT_TRUE(o.value(QStringLiteral("found")).toBool()) << run.out.toStdString();
    EXPECT_EQ(o.value(QStringLiteral("places")).toArray(), QJsonArray{QStringLiteral("Seattle, WA")});
    const QJsonObject r = o.value(QStringLiteral("result")).toObject();
    EXPECT_EQ(r.value(QStringLiteral("City")).toString(), QStringLiteral("Home"));
    EXPECT_EQ(r.value(QStringLiteral("CityCode")).toString(),
              site.baseUrl() + QStringLiteral("/MapClick.php?lat=47.6&lon=-122.3"));
    EXPECT_EQ(r.value(QStringLiteral("NoaaCity")).toString(), QStringLiteral("Seattle, WA"));
    EXPECT_EQ(r.value(QStringLiteral("Site")).toString(), QStringLiteral("PQR"));
    EXPECT_EQ(r.value(QStringLiteral("SunCity")).toString(), QStringLiteral("Seattle, WA"));
    EXPECT_EQ(r.value(QStringLiteral("Radar")).toString(), site.baseUrl() + QStringLiteral("/noaa/noaa.gif"));
    EXPECT_TRUE(r.contains(QStringLiteral("Zone")));
    // The CLI submitted the site's form exactly once.
    EXPECT_EQ(site.searches(), QStringList{QStringLiteral("Seattle, WA")});
}

TEST(CmdSearch, NothingFoundExitsOneWithTheMessageOnStderr)
{
    SearchSiteDouble site;
    // With no form on the home page the site cannot be searched. --wait 0 keeps the CLI from
    // waiting for a result that will not come.
    site.removeForm();
    const CliRun run = runSearch(
        {QStringLiteral("Atlantis, XX"), QStringLiteral("--wait"), QStringLiteral("0")}, site.data.path());
    // The failure still prints JSON on stdout, with found false and no places. The message goes to
    // stderr and the exit code is 1.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Cannot Find Location..")) << run.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(run.out).object();
    EXPECT_FALSE(o.value(QStringLiteral("found")).toBool());
    EXPECT_TRUE(o.value(QStringLiteral("places")).toArray().isEmpty());
}

// Without the site's form the installed places table gives the place, as in the window.
TEST(CmdSearch, FallsBackToTheInstalledPlacesTable)
{
    SearchSiteDouble site;
    site.removeForm();
    // The ZIP code is looked up in the installed table, whose place and coordinates give City and
    // the forecast address. Because a place was found, the exit code is 0 and no "Cannot Find
    // Location.." is printed.
    const CliRun run =
        runSearch({QStringLiteral("93721"), QStringLiteral("--wait"), QStringLiteral("0")}, site.data.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(o.value(QStringLiteral("places")).toArray(), QJsonArray{QStringLiteral("Fresno, CA")});
    const QJsonObject r = o.value(QStringLiteral("result")).toObject();
    EXPECT_EQ(r.value(QStringLiteral("CityCode")).toString(),
              site.baseUrl() + QStringLiteral("/MapClick.php?lat=36.7328&lon=-119.7838"));
    EXPECT_EQ(r.value(QStringLiteral("City")).toString(), QStringLiteral("Fresno, CA"));
    EXPECT_FALSE(run.err.contains("Cannot Find Location..")) << run.err.toStdString();
}

// nimbora-cli places with a throw-away data folder (its error log).
QProcessEnvironment placesEnvironment(const QTemporaryDir& dir)
{
    // APPDATA points at a fresh temporary folder, so each run writes its error log there.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("APPDATA"), dir.path());
    return env;
}

TEST(CmdPlaces, PrintsSuggestionsBestFirst)
{
    QTemporaryDir dir;
    // No --table is given, so the installed places table answers. --limit 3 caps the list, and the
    // best match, listed first, is Springfield in MO with a five-character ZIP.
    const CliRun run = RunCli({QStringLiteral("places"), QStringLiteral("Springfield"),
                               QStringLiteral("--limit"), QStringLiteral("3")},
                              placesEnvironment(dir), 30000);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray places = QJsonDocument::fromJson(run.out).array();
    ASSERT_EQ(places.size(), 3) << run.out.toStdString();
    const QJsonObject first = places.at(0).toObject();
    EXPECT_EQ(first.value(QStringLiteral("name")).toString(), QStringLiteral("Springfield"));
    EXPECT_EQ(first.value(QStringLiteral("state")).toString(), QStringLiteral("MO"));
    EXPECT_EQ(first.value(QStringLiteral("zip")).toString().size(), 5);
    EXPECT_NEAR(first.value(QStringLiteral("latitude")).toDouble(), 37.2, 0.1);
    EXPECT_NEAR(first.value(QStringLiteral("longitude")).toDouble(), -93.3, 0.1);
}

TEST(CmdPlaces, ExitCodesForNoMatchNoTableAndBadArguments)
{
    QTemporaryDir dir;
    // This file is not a places table; it is passed with --table for the exit code 3 case.
    const QString broken = WriteFile(dir.path(), QStringLiteral("broken.dat"), "not a table");
    struct Case
    {
        const char* name;
        QStringList args;
        int exitCode;
        const char* out;
        const char* err;
    };
    // A 10 000-character query must behave like any other query with no match. An empty expected
    // stderr matches any output, because every text contains the empty string, so only the table
    // and argument cases really check stderr.
    const Case cases[] = {
        {.name = "no match", .args = {QStringLiteral("Xyzzy")}, .exitCode = 1, .out = "[]", .err = ""},
        {.name = "10 000 characters", .args = {QString(10000, u'x')}, .exitCode = 1, .out = "[]", .err = ""},
        {.name = "broken table",
         .args = {QStringLiteral("Fresno"), QStringLiteral("--table"), broken},
         .exitCode = 3,
         .out = "",
         .err = "not a compressed places table"},
        {.name = "no text", .args = {}, .exitCode = 2, .out = "", .err = "missing"},
    };
    for (const Case& c : cases) {
        const CliRun run =
            RunCli(QStringList{QStringLiteral("places")} + c.args, placesEnvironment(dir), 30000);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << run.err.toStdString();
        // trimmed() drops surrounding whitespace, such as a trailing newline, before the
        // comparison.
        EXPECT_EQ(run.out.trimmed(), QByteArray(c.out)) << c.name;
        EXPECT_TRUE(run.err.contains(c.err)) << c.name << run.err.toStdString();
    }
}

} // namespace
