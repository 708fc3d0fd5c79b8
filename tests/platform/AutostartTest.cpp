/*
 * Tests the autostart entry against a temporary XDG_CONFIG_HOME. Apply writes or removes
 * autostart/nimbora.desktop there, and IsEnabled and EntryPath follow what it did.
 * QuotedExecArgument and EntryText must keep any executable path a single Exec argument on a
 * single line. The fixture points XDG_CONFIG_HOME at a fresh temporary folder for each test and
 * puts the old value back afterwards, so no entry lands in the real configuration.
 */
#include "platform/Autostart.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

class AutostartTest : public ::testing::Test
{
protected:
    // This runs before each test body, so every EntryPath call in the test resolves under m_config
    // rather than the user's real folder.
    void SetUp() override
    {
        m_old = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_old); }

    QTemporaryDir m_config;
    QByteArray m_old;
};

// desktop-file-validate's verdict, or a skip reason when the tool is missing.
QString Validate(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("desktop-file-validate"), {path});
    // Waits at most ten seconds. A tool that never finishes yields a non-empty message, so the
    // test fails instead of reading silence as a valid file.
    if (!p.waitForFinished(10000))
        return QStringLiteral("desktop-file-validate did not run");
    // The validator prints nothing for a valid file, so an empty, trimmed verdict is what the test
    // compares against.
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

} // namespace

TEST_F(AutostartTest, EntryIsWrittenValidAndRemoved)
{
    if (QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    // Blanks, quotes, a dollar, backticks, a percent sign and a backslash all have to survive
    // quoting and still give a file that validates.
    const QString executables[] = {
        QStringLiteral("/usr/bin/nimbora"),
        QStringLiteral("/opt/My Apps/nimbora"),
        QStringLiteral("/home/a\"b/$HOME/`x`/100%/back\\slash/nimbora"),
    };
    for (const QString& exe : executables) {
        QString error;
        ASSERT_TRUE(Autostart::Apply(true, exe, &error)) << error.toStdString();
        EXPECT_EQ(Autostart::EntryPath(), m_config.path() + QStringLiteral("/autostart/nimbora.desktop"));
        EXPECT_TRUE(Autostart::IsEnabled());
        EXPECT_EQ(Validate(Autostart::EntryPath()), QString()) << exe.toStdString();
    }
    QString error;
    EXPECT_TRUE(Autostart::Apply(false, QString(), &error));
    EXPECT_FALSE(QFile::exists(Autostart::EntryPath()));
    // A second removal, with no file left to delete, must still report success.
    EXPECT_TRUE(Autostart::Apply(false, QString(), &error)) << "removing a missing entry is no error";
}

TEST_F(AutostartTest, ExecKeepsThePathOneArgument)
{
    const struct
    {
        const char* name;
        QString path;
        QString exec;
    } cases[] = {
        {.name = "plain",
         .path = QStringLiteral("/usr/bin/nimbora"),
         .exec = QStringLiteral("\"/usr/bin/nimbora\"")},
        {.name = "blank", .path = QStringLiteral("/opt/a b/n"), .exec = QStringLiteral("\"/opt/a b/n\"")},
        {.name = "quote and dollar",
         .path = QStringLiteral("/a\"$b"),
         .exec = QStringLiteral("\"/a\\\\\"\\\\$b\"")},
        {.name = "backslash", .path = QStringLiteral("/a\\b"), .exec = QStringLiteral("\"/a\\\\\\\\b\"")},
        {.name = "field code", .path = QStringLiteral("/a%f"), .exec = QStringLiteral("\"/a%%f\"")},
        {.name = "line break", .path = QStringLiteral("/a\nb"), .exec = QStringLiteral("\"/a\\nb\"")},
    };
    // Two levels of escaping show in the expected values: a quote or dollar gets two backslashes
    // and a backslash becomes four. A percent is doubled, so it cannot be read as a field code.
    for (const auto& c : cases) {
        EXPECT_EQ(Autostart::QuotedExecArgument(c.path), c.exec) << c.name;
        // Every entry has exactly seven line breaks, so a newline inside the path is written as
        // the two characters \n and cannot start a new key.
        EXPECT_EQ(Autostart::EntryText(c.path).count(u'\n'), 7) << c.name << ": no extra lines";
    }
}

TEST_F(AutostartTest, UnwritableFolderIsReported)
{
    // The autostart folder's place is taken by a file, so the entry cannot be made.
    QFile blocker(m_config.path() + QStringLiteral("/autostart"));
    // A plain file named autostart takes the folder's place, so the folder cannot be created.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    EXPECT_FALSE(Autostart::Apply(true, QStringLiteral("/usr/bin/nimbora"), &error));
    // The failure is reported through the error text, which names the entry file, and no entry
    // counts as enabled afterwards.
    EXPECT_TRUE(error.contains(QStringLiteral("nimbora.desktop"))) << error.toStdString();
    EXPECT_FALSE(Autostart::IsEnabled());
}
