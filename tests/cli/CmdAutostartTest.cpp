/*
 * Runs the command-line autostart command step by step in one environment, then checks after each
 * step the exit code, whether the desktop entry exists and the WindowsStart value in settings.ini.
 * XDG_CONFIG_HOME is a temporary folder, and APPDATA is the folder above the test data folder. The
 * steps share state: 'on' makes the entry and writes 1, while 'status' and the unknown word
 * 'maybe' (exit 2) change nothing. 'off' removes the entry and writes 0, and a final status prints
 * off.
 */
#include "support/CliRunner.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

TEST(CliAutostart, TurnsTheLogInStartOnAndOff)
{
    TestDataFolder data;
    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    // APPDATA is the parent of data.path(), so the settings.ini checked below is the one in the
    // test data folder.
    env.insert(QStringLiteral("APPDATA"), QDir(data.path() + QStringLiteral("..")).absolutePath());
    const QString entry = config.path() + QStringLiteral("/autostart/nimbora.desktop");

    const struct
    {
        const char* name;
        QStringList args;
        int exitCode;
        bool entryAfter;
        const char* windowsStart; // General/WindowsStart afterwards
    } steps[] = {
        {.name = "on",
         .args = {"autostart", "on", "/opt/My Apps/nimbora"},
         .exitCode = 0,
         .entryAfter = true,
         .windowsStart = "1"},
        {.name = "status",
         .args = {"autostart", "status"},
         .exitCode = 0,
         .entryAfter = true,
         .windowsStart = "1"},
        {.name = "bad word",
         .args = {"autostart", "maybe"},
         .exitCode = 2,
         .entryAfter = true,
         .windowsStart = "1"},
        {.name = "off",
         .args = {"autostart", "off"},
         .exitCode = 0,
         .entryAfter = false,
         .windowsStart = "0"},
    };
    for (const auto& s : steps) {
        const CliRun run = RunCli(s.args, env);
        EXPECT_EQ(run.exitCode, s.exitCode) << s.name << ": " << run.err.toStdString();
        EXPECT_EQ(QFile::exists(entry), s.entryAfter) << s.name;
        EXPECT_TRUE(data.readFile(QStringLiteral("settings.ini"))
                        .contains(QByteArray("WindowsStart=") + s.windowsStart))
            << s.name;
    }
    const CliRun status = RunCli({"autostart", "status"}, env);
    EXPECT_EQ(status.out.trimmed(), "off");
}
