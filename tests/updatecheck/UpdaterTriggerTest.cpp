/*
 * Tests UpdaterTrigger, which follows typed letters toward the word UPDATE. When the word is
 * completed, it starts the program named by the UpdaterProgram setting, but only if that program
 * lies directly in the installation folder given to the constructor. The second test installs a
 * shell script that writes its arguments to a file, to see what the trigger passes.
 */
#include "updatecheck/UpdaterTrigger.h"
#include "config/ServiceAddresses.h"
#include "config/Settings.h"

#include "support/TestDataFolder.h"
#include "support/Wait.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Types the letters; returns how many of them completed the word.
int type(UpdaterTrigger& trigger, const char* letters)
{
    // Counts each letter for which letterTyped reports that the word was just completed.
    int completed = 0;
    for (const char* c = letters; *c; ++c)
        completed += trigger.letterTyped(QLatin1Char(*c)) ? 1 : 0;
    return completed;
}

} // namespace

TEST(UpdaterTrigger, FollowsTheWordAndStartsAgainOnAWrongLetter)
{
    TestDataFolder data;
    const struct
    {
        const char* typed;
        int completed;
    } cases[] = {
        {.typed = "UPDATE", .completed = 1},
        {.typed = "UUPDATE", .completed = 1},   // a repeated first letter starts the word again
        {.typed = "UPDUPDATE", .completed = 1}, // the wrong letter was the first one: goes on at P
        {.typed = "UPXDATE", .completed = 0},
        {.typed = "UPDAT", .completed = 0},
        {.typed = "UPDATEUPDATE", .completed = 2},
        {.typed = "update", .completed = 0},
    };
    for (const auto& c : cases) {
        UpdaterTrigger trigger(data.path());
        EXPECT_EQ(type(trigger, c.typed), c.completed) << c.typed;
        // The data folder holds no updater, so nothing starts even when the word is completed.
        EXPECT_FALSE(trigger.started()) << c.typed; // no updater installed
    }
}

TEST(UpdaterTrigger, StartsOnlyAProgramInTheInstallationFolder)
{
    TestDataFolder data;
    QTemporaryDir install;
    const QString folder = install.path() + u'/';
    const QString argsFile = folder + QStringLiteral("args.txt");
    const QString script = folder + QStringLiteral("nimbora-updater");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The script writes each of its arguments, one per line, to args.txt next to itself.
    file.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n");
    file.close();
    // The owner needs execute permission so the script can be started.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // A setting that names a program elsewhere is refused.
    for (const char* name : {"/bin/sh", "../nimbora-updater", "sub/nimbora-updater"}) {
        WriteSettingString(QStringLiteral("General"), QStringLiteral("UpdaterProgram"),
                           QString::fromUtf8(name));
        UpdaterTrigger trigger(folder);
        // The word still completes for these names, but the program is not started.
        EXPECT_EQ(type(trigger, "UPDATE"), 1) << name;
        EXPECT_FALSE(trigger.started()) << name;
    }

    WriteSettingString(QStringLiteral("General"), QStringLiteral("UpdaterProgram"),
                       QStringLiteral("nimbora-updater"));
    // The updater's argument is derived from this address, so it is set to a fixed value.
    ServiceAddresses::SetAddress(QString::fromLatin1(ServiceAddresses::kUpdates),
                                 QStringLiteral("https://updates.example"));
    UpdaterTrigger trigger(folder);
    type(trigger, "UPDATE");
    EXPECT_TRUE(trigger.started());
    // The script runs on its own, so the test waits up to 5000 ms for its output file to appear.
    WaitUntil([&] { return QFile::exists(argsFile); }, 5000);
    QFile args(argsFile);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // The single argument is /URL: followed by the updates address and the test information file's
    // path.
    EXPECT_EQ(args.readAll(), "/URL:https://updates.example/autoupdator/nimbora_update_test.inf\n");
}
