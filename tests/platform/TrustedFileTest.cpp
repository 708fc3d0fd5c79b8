// Which files may run as code of the program, with real files, folders, links and modes: every
// folder from "/" to the file, and to where a folder link leads, must be one only the user or
// root can change; the file itself may not be a link; and what is judged is the open file.
#include "platform/TrustedFile.h"

#include "support/TrustedTempDir.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// mkpath creates any missing parents with umask-based modes; only the last folder gets the given
// mode.
void makeFolder(const QString& path, mode_t mode)
{
    ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
    // chmod, not the umask: a sticky world-writable folder like /tmp.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

// Writes the content, closes the file, then sets the mode with chmod so the result does not depend
// on the umask.
void makeFile(const QString& path, const QByteArray& content, mode_t mode = 0644)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

void makeLink(const QString& target, const QString& link)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0)
        << link.toStdString();
}

// The C library the program runs with: a root-owned file in a root-owned folder.
QString systemLibrary()
{
    // Asks the dynamic linker which loaded file holds getpid, then resolves links so the path is
    // the real file. Returns empty if it cannot tell.
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&::getpid), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
}

class TrustedFileTest : public ::testing::Test
{
protected:
    // good is an ordinary 0755 folder. open is world-writable and sticky (01777), with a 0755 sub
    // folder below it, so a file in open/sub has a fine parent and a bad grandparent.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid()) << tmp.problem().toStdString();
        // canonicalFilePath resolves links in the temporary path, so the {t} in expected reasons
        // matches the resolved folders that TrustedFile reports.
        base = QFileInfo(tmp.path()).canonicalFilePath();
        makeFolder(base + "/good", 0755);
        makeFile(base + "/good/plugin.MAX", "trusted");
        makeFolder(base + "/open", 01777);
        makeFolder(base + "/open/sub", 0755);
        makeFile(base + "/open/sub/plugin.MAX", "below an open folder");
    }

    QString at(const QString& relative) const { return base + u'/' + relative; }
    // "{t}" in an expected reason stands for the test's folder.
    QString expected(const char* reason) const { return QString::fromUtf8(reason).replace("{t}", base); }

    TrustedTempDir tmp;
    QString base;
};

TEST_F(TrustedFileTest, JudgesEveryFolderOnTheWayAndNeverALinkForTheFile)
{
    makeLink(at("good/plugin.MAX"), at("open/link.MAX"));
    makeLink(at("good/plugin.MAX"), at("good/self.MAX"));
    // good/escape sits in a fine folder but leads below open, so the check must judge the folders
    // where a folder link leads.
    makeLink(at("open/sub"), at("good/escape"));
    makeLink(at("good"), at("linked"));
    makeFolder(at("groupw"), 0775);
    makeFile(at("groupw/plugin.MAX"), "group-writable folder");
    makeFile(at("good/groupw.MAX"), "group-writable file", 0664);
    makeFile(at("good/worldw.MAX"), "world-writable file", 0646);
    // Opening a pipe for reading could block until a writer appears; the case expects a refusal
    // without that wait.
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("good/fifo.MAX")).constData(), 0600), 0);
    const QString library = systemLibrary();
    ASSERT_FALSE(library.isEmpty());
    // A link to a real root-owned library is still refused, whatever the link leads to.
    makeLink(library, at("good/lib.MAX"));

    struct Case
    {
        const char* name;
        const char* path; // below the test's folder
        const char* why;  // empty: trusted
    };
    const Case cases[] = {
        {.name = "file in a trusted folder", .path = "good/plugin.MAX", .why = ""},
        {.name = "folder link inside a trusted folder to a trusted one",
         .path = "linked/plugin.MAX",
         .why = ""},
        {.name = "folder under a world-writable sticky parent",
         .path = "open/sub/plugin.MAX",
         .why = "group or others may write to {t}/open"},
        {.name = "link in a world-writable folder to a trusted file",
         .path = "open/link.MAX",
         .why = "group or others may write to {t}/open"},
        {.name = "link in a trusted folder to a trusted file",
         .path = "good/self.MAX",
         .why = "{t}/good/self.MAX is a link, not the file itself"},
        {.name = "link to a system library", .path = "good/lib.MAX", .why = "{t}/good/lib.MAX is a link"},
        {.name = "folder link that leads below a world-writable folder",
         .path = "good/escape/plugin.MAX",
         .why = "group or others may write to {t}/open"},
        {.name = "dot-dot after a folder link goes up from where the link leads",
         .path = "good/escape/../sub/plugin.MAX",
         .why = "group or others may write to {t}/open"},
        {.name = "group-writable folder",
         .path = "groupw/plugin.MAX",
         .why = "group or others may write to {t}/groupw"},
        {.name = "group-writable file",
         .path = "good/groupw.MAX",
         .why = "group or others may write to {t}/good/groupw.MAX"},
        {.name = "world-writable file",
         .path = "good/worldw.MAX",
         .why = "group or others may write to {t}/good/worldw.MAX"},
        {.name = "a pipe is refused without waiting for a writer",
         .path = "good/fifo.MAX",
         .why = "{t}/good/fifo.MAX is not a regular file"},
        {.name = "a folder is not a file", .path = "good", .why = "{t}/good is not a regular file"},
        {.name = "missing file", .path = "good/missing.MAX", .why = "{t}/good/missing.MAX cannot be opened"},
        {.name = "a file on the way is not a folder",
         .path = "good/plugin.MAX/x.MAX",
         .why = "{t}/good/plugin.MAX is not a folder"},
    };
    // An empty why means the file must pass with no problem text. Otherwise the problem must start
    // with the expanded reason, so extra detail after it is allowed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrustedFile file = TrustedFile::Open(at(c.path));
        EXPECT_EQ(file.isTrusted(), !*c.why);
        if (*c.why) {
            EXPECT_TRUE(file.problem().startsWith(expected(c.why))) << file.problem().toStdString();
        } else {
            EXPECT_EQ(file.problem(), QString());
        }
        // A libraryPath is given exactly when the file passed.
        EXPECT_EQ(file.libraryPath().isEmpty(), !file.isTrusted());
    }
}

TEST_F(TrustedFileTest, AFileOfAnotherUserIsRefused)
{
    const passwd* nobody = ::getpwnam("nobody");
    // Only root can give a file away.
    if (::geteuid() != 0 || !nobody)
        GTEST_SKIP() << "needs root and the user nobody";
    const QString file = at("good/nobody.MAX");
    makeFile(file, "another user's");
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    // The message names the owner's numeric uid.
    EXPECT_EQ(TrustedFile::Open(file).problem(),
              expected("{t}/good/nobody.MAX belongs to another user (uid %1)").arg(nobody->pw_uid));
}

// After the check, the name is replaced by rename with a different file. Reading libraryPath must
// still give the old content, so it leads to the file that was opened and judged, not back to the
// name.
TEST_F(TrustedFileTest, WhatIsReadIsTheFileJudgedNotWhatTheNameLeadsToLater)
{
    TrustedFile file = TrustedFile::Open(at("good/plugin.MAX"));
    ASSERT_TRUE(file.isTrusted()) << file.problem().toStdString();
    makeFile(at("good/other.MAX"), "exchanged");
    ASSERT_EQ(::rename(QFile::encodeName(at("good/other.MAX")).constData(),
                       QFile::encodeName(at("good/plugin.MAX")).constData()),
              0);
    QFile opened(file.libraryPath());
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly)) << file.libraryPath().toStdString();
    EXPECT_EQ(opened.readAll(), "trusted");
}

// For open/sub the reason names open, the first folder others can write to, not sub itself.
TEST_F(TrustedFileTest, FolderProblemNamesTheFirstFolderOthersCanChange)
{
    EXPECT_EQ(TrustedFile::FolderProblem(at("good")), QString());
    EXPECT_EQ(TrustedFile::FolderProblem(at("open/sub")), expected("group or others may write to {t}/open"));
    const QFileInfo systemTemp(QStringLiteral("/tmp"));
    // Checked only when this machine's /tmp is world-writable, since the expected message depends
    // on that.
    if (systemTemp.isDir() && (systemTemp.permissions() & QFile::WriteOther)) {
        EXPECT_EQ(TrustedFile::FolderProblem("/tmp"), "group or others may write to /tmp");
    }
}

} // namespace
