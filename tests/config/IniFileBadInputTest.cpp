// Damaged, hostile and interrupted settings files: defaults come back, nothing crashes, and no
// file is rewritten (or lost) unless something is deliberately written.
#include "config/IniFile.h"
#include "config/Options.h"
#include "config/Settings.h"
#include "support/TestDataFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QDateTime modified(const QString& path)
{
    return QFileInfo(path).lastModified();
}

} // namespace

TEST(IniFileBadInput, BinaryGarbageGivesDefaultsAndSurvivesAWrite)
{
    TestDataFolder data;
    QByteArray garbage(64 * 1024, '\0');
    QRandomGenerator rng(42);
    for (char& c : garbage)
        c = static_cast<char>(rng.bounded(256));
    garbage.replace('\n', 'x').replace('\r', 'y').replace('[', 'z').replace('=', 'w');
    const QString path = data.writeFile("settings.ini", garbage);

    ResetOptions();
    LoadOptions();
    EXPECT_EQ(Options.TrayHintAlphaValue, 96);
    EXPECT_EQ(Options.LastSkin, "13");
    EXPECT_EQ(ReadSettingInt("AutoUpdate", "Frequency", 3), 3);
    EXPECT_EQ(data.readFile("settings.ini"), garbage); // reading never rewrites

    // A deliberate write keeps the bytes we did not understand, byte for byte.
    ASSERT_TRUE(WriteSettingInt("AutoUpdate", "Frequency", 2));
    EXPECT_EQ(ReadSettingInt("AutoUpdate", "Frequency", 3), 2);
    EXPECT_TRUE(data.readFile("settings.ini").startsWith(garbage + "\r\n"));
}

TEST(IniFileBadInput, DuplicateSectionsLinesWithoutEqualsAndNonNumbers)
{
    TestDataFolder data;
    const QByteArray text = "[TrayHint]\nAlphaValue=abc\njust words\n=no key\n[General]\nUseMetric=1\n"
                            "[TRAYHINT]\nAlphaValue=12\nUseAlpha=1\n[Sounds]\nPlay=yes\n";
    const QString path = data.writeFile("settings.ini", text);
    IniFile ini(path);
    // The first of duplicate sections answers; keys only in the second are still found there
    // by nobody, so defaults apply.
    EXPECT_EQ(ini.readInteger("TrayHint", "AlphaValue", 96), 96);
    EXPECT_FALSE(ini.readBool("TrayHint", "UseAlpha", false));
    EXPECT_TRUE(ini.readBool("General", "UseMetric", false));
    EXPECT_FALSE(ini.readBool("Sounds", "Play", false));
    EXPECT_EQ(ini.readString("TrayHint", "just words", "d"), "d");
    ResetOptions();
    LoadOptions();
    EXPECT_EQ(Options.TrayHintAlphaValue, 96);
    EXPECT_FALSE(PlaySounds);
    EXPECT_TRUE(Options.UseMetric);
    EXPECT_EQ(data.readFile("settings.ini"), text);

    ini.writeString("General", "WeatherPack", "glass");
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(data.readFile("settings.ini"),
              "[TrayHint]\r\nAlphaValue=abc\r\njust words\r\n=no key\r\n[General]\r\nUseMetric=1\r\n"
              "WeatherPack=glass\r\n[TRAYHINT]\r\nAlphaValue=12\r\nUseAlpha=1\r\n[Sounds]\r\nPlay=yes\r\n");
}

TEST(IniFileBadInput, TenMegabyteLine)
{
    TestDataFolder data;
    const QByteArray big(10 * 1024 * 1024, 'A');
    const QByteArray text = "[Image]\nLastImage=" + big + "\n[TrayHint]\nAlphaValue=0x40\n" + big + "\n";
    const QString path = data.writeFile("settings.ini", text);
    const QDateTime before = modified(path);
    EXPECT_EQ(ReadSettingInt("TrayHint", "AlphaValue", 96), 64);
    EXPECT_EQ(ReadSettingString("Image", "LastImage", "").size(), Settings::OneShotTextLimit);
    ResetOptions();
    LoadOptions();
    EXPECT_EQ(CurrentImageUrl.size(), big.size());
    EXPECT_EQ(Options.TrayHintAlphaValue, 64);
    EXPECT_EQ(modified(path), before);
    EXPECT_EQ(QFileInfo(path).size(), text.size());
}

TEST(IniFileBadInput, ValuesCannotAddLinesOrSections)
{
    TestDataFolder data;
    ASSERT_TRUE(WriteSettingString("Image", "LastImage", "http://x.test/a.gif\r\n[Email]\nPassword=stolen"));
    EXPECT_FALSE(IniFile(Settings::FilePath()).sectionExists("Email"));
    EXPECT_EQ(ReadSettingString("Image", "LastImage", ""), "http://x.test/a.gif  [Email] Password=stolen");
}

// A settings file we may not read (but whose folder we may write) must not be replaced by one
// holding only the newly written key.
TEST(IniFileBadInput, UnreadableFileIsNeverReplaced)
{
    TestDataFolder data;
    const QString path = data.writeFile("settings.ini", "[General]\nUseMetric=1\n");
    QFile::setPermissions(path, QFileDevice::WriteOwner | QFileDevice::WriteOther); // writable, not readable
    // The other user must reach the folder (the temporary parent is private) and write in it.
    QFile::setPermissions(data.path() + "..", QFile::permissions(data.path() + "..") | QFileDevice::ExeOther);
    QFile::setPermissions(data.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                           QFileDevice::WriteOther | QFileDevice::ExeOther);
    auto attempt = [&path]() -> int {
        IniFile ini(path);
        if (ini.errorString().isEmpty())
            return 2; // could read after all
        ini.writeString("General", "UseMetric", "0");
        return ini.updateFile() ? 1 : 0;
    };
    int result = -1;
    if (geteuid() == 0) {
        // Root reads everything: try it as an ordinary user instead.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            _exit(setgid(65534) == 0 && setuid(65534) == 0 ? attempt() : 3);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        result = WEXITSTATUS(status);
    } else {
        result = attempt();
    }
    EXPECT_EQ(result, 0) << "1: the unreadable file was replaced; 2: it was readable; 3: no other user";
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(data.readFile("settings.ini"), "[General]\nUseMetric=1\n");
}

TEST(IniFileBadInput, LatinOneFileStaysLatinOne)
{
    TestDataFolder data;
    const QString path = data.writeFile("weatherdata.ini", "[City1]\nCity=Ca\xf1on City\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readString("City1", "City", ""), QString::fromUtf8("Ca\xc3\xb1on City"));
    ini.writeString("City1", "State", "CO");
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(data.readFile("weatherdata.ini"), "[City1]\r\nCity=Ca\xf1on City\r\nState=CO\r\n");
}

namespace {

// Writes a large settings file whose last key is "End=1" and returns its size.
qint64 writeLargeFile(const QString& path, const QString& filler)
{
    IniFile ini(path);
    ini.writeString("Big", "Filler", filler);
    ini.writeInteger("Big", "Generation", 0);
    ini.writeString("Big", "End", "1");
    EXPECT_TRUE(ini.updateFile());
    return QFileInfo(path).size();
}

void expectWhole(const QString& path, qint64 size, const QString& filler)
{
    IniFile check(path);
    EXPECT_EQ(QFileInfo(path).size(), size);
    EXPECT_EQ(check.readString("Big", "End", ""), "1");
    EXPECT_EQ(check.readString("Big", "Filler", "").size(), filler.size());
}

// Rewrites `path` in a child process that may write at most `limit` bytes to any file. With
// `dieOnLimit` the child is killed by the system in the middle of its write (SIGXFSZ), as by a
// crash; otherwise the write fails as on a full disk. Returns the child's wait status.
int writeInLimitedChild(const QString& path, qint64 limit, bool dieOnLimit)
{
    IniFile ini(path);
    ini.writeString("Big", "Generation", "5");
    const pid_t child = fork();
    if (child == 0) {
        if (!dieOnLimit)
            signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        setrlimit(RLIMIT_FSIZE, &rl);
        _exit(ini.updateFile() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

} // namespace

TEST(IniFileAtomicWrite, WriterKilledMidWayLeavesTheOldFileWhole)
{
    TestDataFolder data;
    const QString path = data.path() + "settings.ini";
    const QString filler(2 * 1024 * 1024, u'x');
    const qint64 size = writeLargeFile(path, filler);

    const int status = writeInLimitedChild(path, size / 2, true);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer should have been killed mid-way";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    expectWhole(path, size, filler);
    EXPECT_EQ(IniFile(path).readInteger("Big", "Generation", -1), 0);
}

TEST(IniFileAtomicWrite, FullDiskKeepsTheOldFileAndReportsFailure)
{
    TestDataFolder data;
    const QString path = data.path() + "settings.ini";
    const QString filler(2 * 1024 * 1024, u'x');
    const qint64 size = writeLargeFile(path, filler);

    const int status = writeInLimitedChild(path, size / 2, false);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "the failed write must not report success";
    expectWhole(path, size, filler);
    EXPECT_EQ(IniFile(path).readInteger("Big", "Generation", -1), 0);
}
