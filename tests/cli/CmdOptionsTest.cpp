/*
 * Tests the command-line options command. With --data it reads settings.ini and EnhancedTray.ini
 * from a test folder and prints every setting as one JSON object. With --keys it prints the
 * settings table as a JSON array of rows. Another test writes a long value with set and reads it
 * back through options in the same environment to show it comes back whole. runCli runs the tool
 * in the default environment, returns its stdout and hands back the exit code through a pointer.
 */
#include "support/CliRunner.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// This helper passes no environment, so callers give --data to point the tool at their folder.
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
    // AlphaValue is written in hex as 0x40 and must come back as 64. The image address keeps its
    // space and quotes through JSON escaping.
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
    // Adding or removing any printed field changes this expected count.
    EXPECT_EQ(o.size(), 54 + 12 + 1);
    EXPECT_EQ(o["RefreshMinutes"].toInt(), 120);
    EXPECT_EQ(o["TrayHintAlphaValue"].toInt(), 64);
    EXPECT_EQ(o["TrayHintTextColor"].toString(), "FF000008");
    // Keys absent from the file come back at their defaults, as DeskletBackgroundColor and
    // LastSkin do here.
    EXPECT_EQ(o["DeskletBackgroundColor"].toString(), "FF000003");
    EXPECT_TRUE(o["PlaySounds"].toBool());
    EXPECT_TRUE(o["AlertPower"].isBool());
    EXPECT_EQ(o["LastSkin"].toString(), "13");
    EXPECT_EQ(o["CurrentImageUrl"].toString(), "https://img.test/a \"b\".gif");
    // Each line of EnhancedTray.ini becomes one array entry, with its brackets kept as plain text.
    EXPECT_EQ(o["EnhancedTrayLines"].toArray(), QJsonArray({"Now [tmp]"}));
    // PopupIconFolder is built from the data folder path given by --data.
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

// The address has 700 'p' characters in its path. set writes it to Image/LastImage, and options
// must return it unchanged as CurrentImageUrl.
TEST(CliOptions, ALongTextWrittenBySetLoadsWhole)
{
    TestDataFolder data;
    // Both runs use this environment, which leads the tool to the test folder without --data.
    const QProcessEnvironment env = CliEnvironment(QDir(data.path() + QStringLiteral("..")).absolutePath());
    const QString address = QStringLiteral("https://img.test/") + QString(700, u'p') + QStringLiteral(".gif");
    ASSERT_EQ(RunCli({"set", "settings.ini", "Image", "LastImage", address}, env).exitCode, 0);
    const CliRun run = RunCli({"options"}, env);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(QJsonDocument::fromJson(run.out).object()["CurrentImageUrl"].toString(), address);
}

TEST(CliOptions, KeysPrintTheSettingsTable)
{
    TestDataFolder data;
    int code = -1;
    const QByteArray out = runCli({"options", "--data", data.path(), "--keys"}, &code);
    EXPECT_EQ(code, 0);
    QJsonParseError error{};
    const QJsonArray rows = QJsonDocument::fromJson(out, &error).array();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << out.constData();
    // Returns the row with the given section and key, or an empty object when none matches.
    const auto row = [&rows](const char* section, const char* key) {
        for (const QJsonValue& r : rows) {
            if (r["section"] == QLatin1String(section) && r["key"] == QLatin1String(key))
                return r.toObject();
        }
        return QJsonObject();
    };
    // Written out here from the file format, not taken from the program.
    const struct
    {
        const char* section;
        const char* key;
        const char* type;
        QJsonValue def;
        QJsonValue dialogDefault;
        bool inDialog;
    } cases[] = {
        {.section = "General",
         .key = "AutoUpdates",
         .type = "bool",
         .def = false,
         .dialogDefault = true,
         .inDialog = true},
        {.section = "TrayHint",
         .key = "AlphaValue",
         .type = "int",
         .def = 96,
         .dialogDefault = 96,
         .inDialog = true},
        {.section = "Desklets",
         .key = "BackgroundColor",
         .type = "colour",
         .def = "FF000003",
         .dialogDefault = "FF000003",
         .inDialog = true},
        {.section = "Sounds",
         .key = "NewWeather",
         .type = "text",
         .def = data.path() + "Sounds/Dzing.wav",
         .dialogDefault = data.path() + "Sounds/Dzing.wav",
         .inDialog = true},
        {.section = "Email",
         .key = "ToAddress",
         .type = "text",
         .def = "",
         .dialogDefault = "yourname@gmail.com",
         .inDialog = true},
        {.section = "Skins",
         .key = "LastSkin",
         .type = "text",
         .def = "13",
         .dialogDefault = "13",
         .inDialog = false},
        {.section = "WindowState",
         .key = "Maximize",
         .type = "bool",
         .def = false,
         .dialogDefault = false,
         .inDialog = false},
    };
    // Each listed row must exist and match on type, default, dialog default and inDialog.
    // AutoUpdates and ToAddress have a default that differs from the dialog default, so those two
    // columns are checked separately.
    for (const auto& c : cases) {
        const QJsonObject r = row(c.section, c.key);
        // This is an ASSERT because the field checks below mean nothing on an empty row.
        ASSERT_FALSE(r.isEmpty()) << c.section << "/" << c.key;
        EXPECT_EQ(r["type"].toString(), QLatin1String(c.type)) << c.key;
        EXPECT_EQ(r["default"], c.def) << c.key;
        EXPECT_EQ(r["dialogDefault"], c.dialogDefault) << c.key;
        EXPECT_EQ(r["inDialog"].toBool(), c.inDialog) << c.key;
    }
}
