// nimbora-cli cities: the list as the windows show it, and --select storing the choice as a pick
// in the main window's box does (record and box position), refusing a name the list lacks.
#include "support/CliRunner.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QByteArray kTwoCities =
    "[Forecasts]\r\nTotal=2\r\nLastIdx=1\r\nCIdx=0\r\n"
    "[Forecast0]\r\nCity=Zion\r\nCityCode=https://forecast.test/MapClick.php?lat=1&lon=2\r\n"
    "[Forecast1]\r\nCity=Austin\r\nCityCode=https://forecast.test/MapClick.php?lat=3&lon=4\r\n";

} // namespace

TEST(CliCities, ListsAndSelectsAsTheBoxDoes)
{
    const struct
    {
        const char* name;
        QByteArray list; // weatherdata.ini before; empty: no file
        QStringList args;
        int exitCode;
        QString current;      // "current" of the printed JSON (exit code 0 only)
        QStringList box;      // "box" of the printed JSON
        QByteArray indexKeys; // LastIdx and CIdx afterwards, as in the file
    } cases[] = {
        {.name = "list",
         .list = kTwoCities,
         .args = {"cities"},
         .exitCode = 0,
         .current = "Austin",
         .box = {"Austin", "Zion"},
         .indexKeys = "LastIdx=1\r\nCIdx=0"},
        {.name = "select stores record and box position",
         .list = kTwoCities,
         .args = {"cities", "--select", "Zion"},
         .exitCode = 0,
         .current = "Zion",
         .box = {"Austin", "Zion"},
         .indexKeys = "LastIdx=0\r\nCIdx=1"},
        {.name = "a name the list lacks changes nothing",
         .list = kTwoCities,
         .args = {"cities", "--select", "zion"},
         .exitCode = 1,
         .indexKeys = "LastIdx=1\r\nCIdx=0"},
        {.name = "no list yet: nothing made",
         .list = {},
         .args = {"cities", "--select", "Dallas,TX"},
         .exitCode = 1},
        {.name = "unknown argument",
         .list = kTwoCities,
         .args = {"cities", "--pick", "Zion"},
         .exitCode = 2,
         .indexKeys = "LastIdx=1\r\nCIdx=0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDataFolder data;
        if (!c.list.isEmpty())
            data.writeFile(QStringLiteral("weatherdata.ini"), c.list);
        const CliRun run =
            RunCli(c.args, CliEnvironment(QDir(data.path() + QStringLiteral("..")).absolutePath()));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        if (c.exitCode == 0) {
            const QJsonObject out = QJsonDocument::fromJson(run.out).object();
            EXPECT_EQ(out.value("current").toString(), c.current) << run.out.toStdString();
            EXPECT_EQ(out.value("box").toVariant().toStringList(), c.box);
        } else {
            EXPECT_FALSE(run.err.trimmed().isEmpty()) << "a refusal says why";
        }
        if (c.list.isEmpty())
            EXPECT_FALSE(QFile::exists(data.path() + QStringLiteral("weatherdata.ini")));
        else
            EXPECT_TRUE(data.readFile(QStringLiteral("weatherdata.ini")).contains(c.indexKeys));
    }
}
