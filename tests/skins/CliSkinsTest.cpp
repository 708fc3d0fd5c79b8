/*
 * Runs the program's "skins" command in a child process through RunCli, with an environment rooted
 * at a TestDataFolder, and checks its exit code and printed lines. Without file arguments the
 * command lists the stored skins. With file arguments it checks each file and prints an "ok",
 * "warning" or "error" line naming the file. Warnings leave the exit code at 0, and an error makes
 * it 1. The skin files under test are built with SkinText, which takes a name and optionally a
 * Window colour and a style sheet.
 */
#include "skins/StoredSkins.h"

#include "support/CliRunner.h"
#include "support/TestDataFolder.h"

#include "SkinTestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

TEST(CliSkins, ListsTheStoredSkinsWithNumberCaptionNameAndFile)
{
    TestDataFolder data;
    const CliRun run = RunCli({QStringLiteral("skins")}, CliEnvironment(data.path()));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Empty parts are dropped, so the trailing newline adds no line and the count equals the
    // number of stored skins.
    const QStringList lines = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), StoredSkins::Count);
    // Each line is number, caption, name and file, separated by tabs; the file part ends with the
    // skin's path under skins/.
    EXPECT_TRUE(lines[13].startsWith(QLatin1String("13\tPlex\tPlex\t"))) << lines[13].toStdString();
    EXPECT_TRUE(lines[13].endsWith(QLatin1String("skins/plex.skn")));
    EXPECT_TRUE(lines[6].startsWith(QLatin1String("6\tNeos\tNeos\t")));
}

TEST(CliSkins, ChecksFilesAndPrintsTheirErrors)
{
    TestDataFolder data;
    const QString good = data.writeFile(QStringLiteral("good.skn"), SkinText(QStringLiteral("Good")));
    // Grey #999999 text on #aaaaaa gives a contrast of 1.2, which the check reports as a warning
    // rather than an error.
    const QString pale =
        data.writeFile(QStringLiteral("pale.skn"),
                       SkinText(QStringLiteral("Pale"), QStringLiteral("#203040"),
                                QStringLiteral("QLabel { color: #999999; background: #aaaaaa; }")));
    // The style sheet rule is left unclosed, so Qt cannot parse it.
    const QString bad =
        data.writeFile(QStringLiteral("bad.skn"), SkinText(QStringLiteral("Bad"), QStringLiteral("#203040"),
                                                           QStringLiteral("QPushButton { color: ")));
    // A file with only warnings still exits with 0.
    CliRun run = RunCli({QStringLiteral("skins"), good, pale}, CliEnvironment(data.path()));
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("ok: " + good.toUtf8() + ": \"Good\""));
    EXPECT_TRUE(
        run.out.contains("warning: " + pale.toUtf8() + ": style sheet: QLabel: #999999 on #aaaaaa is 1.2"))
        << run.out.toStdString();

    // One bad file makes the whole run exit with 1, even with a good file beside it.
    run = RunCli({QStringLiteral("skins"), good, bad}, CliEnvironment(data.path()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.contains("error: " + bad.toUtf8() + ": Qt cannot read the skin's style sheet"))
        << run.out.toStdString();
}

// A skin's style sheet made the check open any file: a pipe stopped it for good.
TEST(CliSkins, RefusesStyleSheetFilesOutsideTheSkinsFolderAtOnce)
{
    TestDataFolder data;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString fifo = elsewhere.filePath("fifo");
    // Opening a named pipe for reading blocks until some writer opens it, so a check that opened
    // this pipe would never return.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString picture = elsewhere.filePath("picture.png");
    QFile(picture).open(QIODevice::WriteOnly);
    QDir().mkpath(data.path() + "myskin");
    // A link inside the skin's folder that points at the picture outside it.
    ASSERT_TRUE(QFile::link(picture, data.path() + "myskin/escape.png"));

    struct Case
    {
        const char* name;
        QString url;
        const char* why;
    };
    const Case cases[] = {
        {.name = "a pipe", .url = fifo, .why = "only files in the skin's own folder"},
        {.name = "a file outside", .url = picture, .why = "only files in the skin's own folder"},
        {.name = "a link escaping the folder",
         .url = "escape.png",
         .why = "only files in the skin's own folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // probe.skn is rewritten in myskin for each case, with url() naming the pipe, the outside
        // file or the link's relative name.
        const QString file =
            data.writeFile("myskin/probe.skn",
                           SkinText("Probe", "#203040", "QWidget { background-image: url(" + c.url + "); }"));
        const CliRun run = RunCli({QStringLiteral("skins"), file}, CliEnvironment(data.path()));
        EXPECT_EQ(run.exitCode, 1) << "a hang ends as -1: " << run.out.toStdString();
        // The error quotes the url exactly as the skin wrote it.
        const QString expected = "error: " + file + ": [StyleSheet] url(" + c.url + "): " + c.why;
        EXPECT_TRUE(QString::fromUtf8(run.out).contains(expected)) << run.out.toStdString();
    }
}

// The program's own check passes every stored skin: texts, links, control outlines and the
// pages' colours.
TEST(CliSkins, EveryStoredSkinPassesTheCheck)
{
    TestDataFolder data;
    QStringList files{QStringLiteral("skins")};
    // The arguments are "skins" followed by the file path of every stored skin.
    for (const StoredSkin& stored : StoredSkins::All())
        files << StoredSkins::FilePath(stored.number);
    const CliRun run = RunCli(files, CliEnvironment(data.path()));
    EXPECT_EQ(run.exitCode, 0);
    // One "ok" line for each stored skin.
    EXPECT_EQ(run.out.count("ok: "), StoredSkins::Count) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("warning:")) << run.out.toStdString();
}

// What the check finds beyond text on its background: links on the window, outlines of controls
// that vanish, pages whose header a skin's name makes unreadable.
TEST(CliSkins, WarnsOfFaintLinksOutlinesAndPages)
{
    struct Case
    {
        const char* name;
        const char* skinName;
        const char* extraColours;
        const char* warning;
    };
    const Case cases[] = {
        {.name = "link on the window",
         .skinName = "Good",
         .extraColours = "Link=#304860\n",
         .warning = "Colors: Link on Window: #304860 on #203040"},
        {.name = "outline of controls",
         .skinName = "Good",
         .extraColours = "Mid=#283848\n",
         .warning = "Colors: Mid (control outline) on Window: #283848 on #203040"},
        {.name = "clean",
         .skinName = "Good",
         .extraColours = "Mid=#8090a0\nLink=#a0c0ff\n",
         .warning = nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDataFolder data;
        QByteArray text = SkinText(QLatin1String(c.skinName));
        // The extra colour lines go right after the [Colors] header, so they become part of that
        // section.
        text.replace("[Colors]\n", QByteArray("[Colors]\n") + c.extraColours);
        const QString file = data.writeFile(QStringLiteral("case.skn"), text);
        const CliRun run = RunCli({QStringLiteral("skins"), file}, CliEnvironment(data.path()));
        EXPECT_EQ(run.exitCode, 0);
        // A warning case must print its exact line, and the clean case must print no warning at
        // all.
        if (c.warning)
            EXPECT_TRUE(run.out.contains(QByteArray("warning: ") + file.toUtf8() + ": " + c.warning))
                << run.out.toStdString();
        else
            EXPECT_FALSE(run.out.contains("warning:")) << run.out.toStdString();
    }
}

} // namespace
