#include "support/CliRunner.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray runCli(const QStringList& args, int* exitCode)
{
    const CliRun run = RunCli(args);
    *exitCode = run.exitCode;
    return run.out;
}

} // namespace

TEST(CliOptions, PrintsEveryFieldAsJson)
{
    TestDataFolder data;
    data.writeFile("settings.ini",
                   "[AutoUpdate]\r\nFrequency=11\r\n[TrayHint]\r\nAlphaValue=0x40\r\nTextColor=FF000008\r\n"
                   "[Sounds]\r\nPlay=1\r\n[Image]\r\nLastImage=https://img.test/a \"b\".gif\r\n");
    data.writeFile("EnhancedTray.ini", "Now [tmp]\r\n");
    int code = -1;
    const QByteArray out = runCli({"options", "--data", data.path()}, &code);
    EXPECT_EQ(code, 0);
    QJsonParseError error{};
    const QJsonObject o = QJsonDocument::fromJson(out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << out.constData();
    EXPECT_EQ(o.size(), 54 + 12 + 1);
    EXPECT_EQ(o["RefreshMinutes"].toInt(), 120);
    EXPECT_EQ(o["TrayHintAlphaValue"].toInt(), 64);
    EXPECT_EQ(o["TrayHintTextColor"].toString(), "FF000008");
    EXPECT_EQ(o["DeskletBackgroundColor"].toString(), "FF000003");
    EXPECT_TRUE(o["PlaySounds"].toBool());
    EXPECT_TRUE(o["AlertPower"].isBool());
    EXPECT_EQ(o["LastSkin"].toString(), "13");
    EXPECT_EQ(o["CurrentImageUrl"].toString(), "https://img.test/a \"b\".gif");
    EXPECT_EQ(o["EnhancedTrayLines"].toArray(), QJsonArray({"Now [tmp]"}));
    EXPECT_EQ(o["PopupIconFolder"].toString(), data.path() + "Html/images/conditions/noaa/");
    // Field order is the record's own.
    EXPECT_TRUE(out.indexOf("\"TTLeftSingleClick\"") < out.indexOf("\"EnhancedTrayLines\""));
    EXPECT_TRUE(out.indexOf("\"EnhancedTrayLines\"") < out.indexOf("\"PlaySounds\""));
}

TEST(CliOptions, UnknownArgumentIsAnError)
{
    int code = -1;
    runCli({"options", "--bogus"}, &code);
    EXPECT_EQ(code, 2);
}

TEST(CliOptions, ALongTextWrittenBySetLoadsWhole)
{
    TestDataFolder data;
    const QProcessEnvironment env = CliEnvironment(QDir(data.path() + QStringLiteral("..")).absolutePath());
    const QString address = QStringLiteral("https://img.test/") + QString(700, u'p') + QStringLiteral(".gif");
    ASSERT_EQ(RunCli({"set", "settings.ini", "Image", "LastImage", address}, env).exitCode, 0);
    const CliRun run = RunCli({"options"}, env);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(QJsonDocument::fromJson(run.out).object()["CurrentImageUrl"].toString(), address);
}
