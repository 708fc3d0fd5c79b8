// nimbora-cli search against the loopback site double.
#include "SearchSiteDouble.h"

#include "support/CliRunner.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Runs nimbora-cli search with this test's data folder (APPDATA + "/Nimbora/").
CliRun runSearch(const QStringList& args, const QString& dataFolder)
{
    QString appData = dataFolder;
    appData.chop(QStringLiteral("/Nimbora/").size());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("APPDATA"), appData);
    return RunCli(QStringList{QStringLiteral("search")} + args, env, 60000);
}

TEST(CmdSearch, FoundPlacePrintsJsonAndExitsZero)
{
    SearchSiteDouble site;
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
    EXPECT_EQ(site.searches(), QStringList{QStringLiteral("Seattle, WA")});
}

TEST(CmdSearch, NothingFoundExitsOneWithTheMessageOnStderr)
{
    SearchSiteDouble site;
    site.removeForm();
    const CliRun run = runSearch(
        {QStringLiteral("Seattle, WA"), QStringLiteral("--wait"), QStringLiteral("0")}, site.data.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Cannot Find Location..")) << run.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(run.out).object();
    EXPECT_FALSE(o.value(QStringLiteral("found")).toBool());
    EXPECT_TRUE(o.value(QStringLiteral("places")).toArray().isEmpty());
}

} // namespace
