// nimbora-cli set: one value written the way the program writes its INI files, names and values
// that would not read back refused (and values of a settings key that its type cannot read), and a
// failed write (a full disk) leaving the file whole.
#include "support/CliRunner.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Builds the environment from the folder above the data folder. TestDataFolder paths end in a
// separator, so ".." resolves to the parent.
QProcessEnvironment envFor(const TestDataFolder& data)
{
    return CliEnvironment(QDir(data.path() + QStringLiteral("..")).absolutePath());
}

// The file has CRLF line ends, a comment line, a line without '=' and a blank line before
// [Alerts]. The cases expect every one of them back byte for byte, with a new key landing after
// its section's last line and before the blank line.
const QByteArray kSettings =
    "; kept\r\n[General]\r\nUseMetric=0\r\nodd line\r\n\r\n[Alerts]\r\nAlertPower=1\r\n";

} // namespace

TEST(CliSet, WritesOneValueAndKeepsTheRest)
{
    // Names are refused for '=', a leading ';', a line that would read as a section, a line break
    // or blanks at their ends. A value is refused only for spanning lines or, in settings.ini, for
    // not fitting its key's type. A value may start with '=' and end with a blank: "=1200 " is
    // written as "Left==1200 ". Every refusal exits with 2 and leaves the file byte for byte as it
    // was.
    const struct
    {
        const char* name;
        QStringList args;
        int exitCode;
        QByteArray after; // the whole file afterwards
    } cases[] = {
        {.name = "new key goes to its section",
         .args = {"set", "settings.ini", "General", "LastCity", "Denver, CO"},
         .exitCode = 0,
         .after = "; kept\r\n[General]\r\nUseMetric=0\r\nodd line\r\nLastCity=Denver, CO\r\n\r\n[Alerts]\r\n"
                  "AlertPower=1\r\n"},
        {.name = "names compare without case",
         .args = {"set", "settings.ini", "general", "usemetric", "1"},
         .exitCode = 0,
         .after = "; kept\r\n[General]\r\nUseMetric=1\r\nodd line\r\n\r\n[Alerts]\r\nAlertPower=1\r\n"},
        {.name = "new section at the end",
         .args = {"set", "settings.ini", "Desklet", "Left", "=1200 "},
         .exitCode = 0,
         .after = kSettings + "[Desklet]\r\nLeft==1200 \r\n"},
        {.name = "key with '='",
         .args = {"set", "settings.ini", "General", "a=b", "1"},
         .exitCode = 2,
         .after = kSettings},
        {.name = "key starting a comment",
         .args = {"set", "settings.ini", "General", ";x", "1"},
         .exitCode = 2,
         .after = kSettings},
        {.name = "key that reads as a section",
         .args = {"set", "settings.ini", "General", "[x", "]"},
         .exitCode = 2,
         .after = kSettings},
        {.name = "section with a line break",
         .args = {"set", "settings.ini", "Gen\neral", "x", "1"},
         .exitCode = 2,
         .after = kSettings},
        {.name = "blank around a name",
         .args = {"set", "settings.ini", "General", " x", "1"},
         .exitCode = 2,
         .after = kSettings},
        {.name = "value of two lines",
         .args = {"set", "settings.ini", "General", "x", "1\n[Evil]"},
         .exitCode = 2,
         .after = kSettings},
        {.name = "settings key of type bool given a word",
         .args = {"set", "settings.ini", "general", "UseMetric", "yes"},
         .exitCode = 2,
         .after = kSettings},
        {.name = "settings key of type int given a word",
         .args = {"set", "settings.ini", "AutoUpdate", "Frequency", "hourly"},
         .exitCode = 2,
         .after = kSettings},
        {.name = "settings key of type colour given a name",
         .args = {"set", "settings.ini", "Skins", "TextColor", "white"},
         .exitCode = 2,
         .after = kSettings},
        {.name = "settings colour in hexadecimal",
         .args = {"set", "settings.ini", "Skins", "TextColor", "00FFFFFF"},
         .exitCode = 0,
         .after = kSettings + "[Skins]\r\nTextColor=00FFFFFF\r\n"},
        {.name = "settings text key takes any line",
         .args = {"set", "settings.ini", "General", "WeatherPack", "1 two"},
         .exitCode = 0,
         .after = "; kept\r\n[General]\r\nUseMetric=0\r\nodd line\r\nWeatherPack=1 two\r\n\r\n[Alerts]\r\n"
                  "AlertPower=1\r\n"},
        {.name = "same key in another file is not checked",
         .args = {"set", "other.ini", "General", "UseMetric", "yes"},
         .exitCode = 0,
         .after = kSettings},
        {.name = "too few arguments",
         .args = {"set", "settings.ini", "General", "x"},
         .exitCode = 2,
         .after = kSettings},
    };
    // Every case starts from a fresh data folder holding kSettings, so a write in one case cannot
    // show up in the next.
    for (const auto& c : cases) {
        TestDataFolder data;
        data.writeFile(QStringLiteral("settings.ini"), kSettings);
        // Most cases name the file relatively, as "settings.ini", and expect the data folder's
        // copy to be the one changed.
        const CliRun run = RunCli(c.args, envFor(data));
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err.toStdString();
        // Comparing the whole file catches a wrong write and any rewrite of the lines that were
        // meant to stay.
        EXPECT_EQ(data.readFile(QStringLiteral("settings.ini")), c.after) << c.name;
        if (c.exitCode != 0) { // a refusal says why
            EXPECT_FALSE(run.err.trimmed().isEmpty()) << c.name;
        }
    }
}

TEST(CliSet, APathOutsideTheDataFolderAndAMissingFolder)
{
    TestDataFolder data;
    QTemporaryDir elsewhere;
    const QString path = elsewhere.filePath(QStringLiteral("desklet1.ini"));
    // An absolute path is taken as given, outside the data folder. A file that does not exist yet
    // is created holding just the one section and key, with CRLF line ends.
    EXPECT_EQ(RunCli({"set", path, "Desklet", "Top", "40"}, envFor(data)).exitCode, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[Desklet]\r\nTop=40\r\n"));

    // A folder that does not exist is not created. The run fails with 1, not the usage code 2, and
    // says the file was not written.
    const CliRun missing = RunCli({"set", elsewhere.filePath("no/such/x.ini"), "A", "b", "c"}, envFor(data));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("was not written")) << missing.err.toStdString();
}

// A full disk: the write fails with a message and the file keeps its old content (it was left
// empty, reported as written, before IniFile flushed the temporary file itself). Needs a small
// tmpfs of its own, so only as root.
TEST(CliSet, AFullDiskLeavesTheFileWholeAndSaysSo)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    QTemporaryDir mountPoint;
    const QByteArray where = mountPoint.path().toLocal8Bit();
    // A 64k tmpfs keeps the filling loop short. A mount that fails skips the test rather than
    // failing it.
    if (mount("nimbora-full", where.constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << strerror(errno);
    // The environment gets only the mount point, and the relative myimages.ini must be found in
    // this folder. The data folder is therefore the mount point's Nimbora folder.
    const QString folder = mountPoint.path() + QStringLiteral("/Nimbora/");
    QDir().mkpath(folder);
    const QByteArray old =
        "[Images]\r\nTotal=1\r\n[Image0]\r\nName=Radar\r\nUrl=https://radar.test/a.gif\r\n";
    {
        QFile file(folder + QStringLiteral("myimages.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old), old.size());
        file.close();
        // Fill the rest of the disk.
        QFile filler(folder + QStringLiteral("filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // Writes 4096-byte blocks until a write comes up short or a flush fails. Flushing each
        // block makes the failure surface at the block that does not fit rather than at close.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    // The 8192-character value makes the new file larger than the old one, so it cannot fit on the
    // full disk.
    const CliRun run = RunCli({"set", "myimages.ini", "Image0", "Name", QString(8192, u'n')},
                              CliEnvironment(mountPoint.path()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("was not written")) << run.err.toStdString();
    QFile file(folder + QStringLiteral("myimages.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The old bytes must still be there, exactly.
    EXPECT_EQ(file.readAll(), old);
    file.close();
    // Only the filler and the original may remain, so a file left behind by the failed write would
    // show up here.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"filler", "myimages.ini"})); // no leftovers
    // MNT_DETACH detaches the mount even if something still holds it, leaving QTemporaryDir an
    // ordinary empty folder to remove.
    umount2(where.constData(), MNT_DETACH);
}
