// nimbora-cli page-address: the views' addresses of the data folder's pages, both ways, and the
// refusal of everything else.
#include "support/CliRunner.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

// The data folder gets a settings file, a page and a text file in the page folders, and a link.
// The cases check that only files under the page folders translate, in either direction.
TEST(CliPageAddress, TranslatesOnlyThePageFolders)
{
    TestDataFolder data;
    data.writeFile("settings.ini", "[General]\r\n");
    data.writeFile("Html/conditions.html", "<p>");
    data.writeFile("Temp/alert.txt", "alert");
    // The link sits in Temp, a page folder, but points at settings.ini. The last case therefore
    // expects the link's target, not its place, to decide the refusal.
    ASSERT_TRUE(QFile::link(data.path() + "settings.ini", data.path() + "Temp/link.txt"));
    // data.path() ends in a separator, as the concatenations below show. Appending ".." and
    // resolving it therefore names the folder above the data folder.
    const QProcessEnvironment env = CliEnvironment(QDir(data.path() + "..").absolutePath());
    const struct
    {
        const char* name;
        QString given;
        int exitCode;
        QString out;
    } cases[] = {
        {.name = "page file",
         .given = data.path() + "Html/conditions.html",
         .exitCode = 0,
         .out = "nimbora://data/Html/conditions.html"},
        {.name = "address of a page",
         .given = "nimbora://data/Html/conditions.html",
         .exitCode = 0,
         .out = data.path() + "Html/conditions.html"},
        {.name = "settings file", .given = data.path() + "settings.ini", .exitCode = 1, .out = ""},
        {.name = "address climbing out",
         .given = "nimbora://data/Html/%2e%2e/settings.ini",
         .exitCode = 1,
         .out = ""},
        {.name = "address of a link out", .given = "nimbora://data/Temp/link.txt", .exitCode = 1, .out = ""},
    };
    // Each case runs its own process against the same folder. A wrong exit code is reported
    // together with the process's error stream.
    for (const auto& c : cases) {
        const CliRun run = RunCli({"page-address", c.given}, env);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err.toStdString();
        // Trimming drops the trailing line break. A refused case must print nothing at all on
        // standard output.
        EXPECT_EQ(QString::fromUtf8(run.out).trimmed(), c.out) << c.name;
        if (c.exitCode != 0) {
            EXPECT_TRUE(run.err.startsWith("not ")) << c.name << ": " << run.err.toStdString();
        }
    }
    // A missing argument is a usage error with exit code 2, kept apart from the refusals' code 1.
    EXPECT_EQ(RunCli({"page-address"}, env).exitCode, 2);
}
