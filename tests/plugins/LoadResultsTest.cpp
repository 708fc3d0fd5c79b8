// Loading plug-in files: each way a file can fail, the trust check on files and folders, the
// search of the plugins folders and the CLI's listing of what was found.
#include "TestPlugins.h"

#include "base/ErrorLog.h"
#include "plugins/TmxPluginLoader.h"
#include "support/CliRunner.h"
#include "support/TestDataFolder.h"
#include "support/TrustedTempDir.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString copyInto(const QString& folder, const QString& source, const QString& name)
{
    // QFile::copy does not overwrite an existing file, so any earlier copy under this name is
    // removed first; a failed copy is only reported (EXPECT, not ASSERT) and the target path is
    // still returned.
    const QString target = folder + u'/' + name;
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(source, target)) << source.toStdString();
    return target;
}

QStringList errorLogLines(const TestDataFolder& data)
{
    // The log is read whole and split on CRLF; SkipEmptyParts drops the empty piece after the last
    // line end, so a log holding one entry gives a list of one.
    return QString::fromUtf8(data.readFile("error.log")).split("\r\n", Qt::SkipEmptyParts);
}

class PluginLoadTest : public ::testing::Test
{
protected:
    // Each test gets a fresh log in its own data folder, and TearDown closes it, so no log line
    // carries over from one test to the next.
    void SetUp() override { ErrorLog::Open(data.path() + "error.log"); }
    void TearDown() override { ErrorLog::Close(); }

    TestDataFolder data;
    RecordingEvents events;
};

TEST_F(PluginLoadTest, EachFileEndsWithItsOwnResult)
{
    // The text file sits in a TrustedTempDir as the real plug-ins do, so it differs from a
    // loadable plug-in only in its content.
    TrustedTempDir junkFolder;
    ASSERT_TRUE(junkFolder.isValid()) << junkFolder.problem().toStdString();
    const QString notALibrary = junkFolder.filePath("notes.MAX");
    QFile junk(notALibrary);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is a text file, not a library\n");
    junk.close();

    // One row per way a load can end: the result code expected, the reason text LoadResultReason
    // gives for that code, and a fragment the error-log line must hold.
    struct Case
    {
        const char* name;
        QString file;
        bool smallEnabled;
        TmxPluginLoadResult result;
        const char* reason;
        const char* detail; // part of the error log line
    };
    // ltPlugInTypeError shares its reason text with lrNotmxPlugin, and lrTypeNotEnabled has an
    // empty one. Only the last row turns small plug-ins off, and it loads the small plug-in
    // c_small.
    const Case cases[] = {
        {.name = "loads",
         .file = TestPlugin("a_recorder"),
         .smallEnabled = true,
         .result = lrSuccess,
         .reason = "No Problem...",
         .detail = ""},
        {.name = "text file",
         .file = notALibrary,
         .smallEnabled = true,
         .result = lrCannotLoad,
         .reason = "Cannot open the plugin",
         .detail = "notes.MAX"},
        {.name = "no query function",
         .file = TestPlugin("no_query"),
         .smallEnabled = true,
         .result = lrNotmxPlugin,
         .reason = "File is not an mxPlugin",
         .detail = "no function nimbora_plugin_query"},
        {.name = "query returns nothing",
         .file = TestPlugin("no_descriptor"),
         .smallEnabled = true,
         .result = lrNotmxPlugin,
         .reason = "File is not an mxPlugin",
         .detail = "returned no descriptor"},
        {.name = "unknown type",
         .file = TestPlugin("bad_type"),
         .smallEnabled = true,
         .result = ltPlugInTypeError,
         .reason = "File is not an mxPlugin",
         .detail = "unknown type 7"},
        {.name = "init fails",
         .file = TestPlugin("init_fails"),
         .smallEnabled = true,
         .result = lrInitError,
         .reason = "Init Error",
         .detail = "init failed"},
        {.name = "other interface version",
         .file = TestPlugin("other_abi"),
         .smallEnabled = true,
         .result = lrVersionError,
         .reason = "Incorrect Plugin Version",
         .detail = "interface version 2"},
        {.name = "type not enabled",
         .file = TestPlugin("c_small"),
         .smallEnabled = false,
         .result = lrTypeNotEnabled,
         .reason = "",
         .detail = "small plug-ins are not enabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder and the log are emptied for each row, so the single-call and single-line
        // checks below see only this row's load.
        events = RecordingEvents();
        QFile::resize(data.path() + "error.log", 0);
        {
            TmxPluginLoader loader(&events);
            // The first argument comes from the row's smallEnabled flag; the second stays true in
            // every row.
            loader.setEnabledTypes(c.smallEnabled, true);
            const PluginFileReport report = loader.loadFile(c.file);
            EXPECT_EQ(report.result, c.result);
            EXPECT_EQ(LoadResultReason(c.result), QLatin1String(c.reason));
            // A refused file must leave nothing loaded: the count is 1 only for the success row
            // and 0 for every other.
            EXPECT_EQ(loader.PluginCount(), c.result == lrSuccess ? 1 : 0);
            if (c.result == lrSuccess) {
                EXPECT_EQ(report.name, "Recorder A");
                EXPECT_EQ(report.type, "normal");
                EXPECT_EQ(report.version, "2.5");
                // A good load writes nothing to the error log and, through the continue, is not
                // checked for an error event.
                EXPECT_TRUE(errorLogLines(data).isEmpty());
                continue;
            }
            // Told once, logged once, with the cause; an init that failed offered no menu entry.
            EXPECT_EQ(events.calls, QStringList{"error " + c.file + " " + LoadResultName(c.result)});
            const QStringList lines = errorLogLines(data);
            // ASSERT rather than EXPECT, so lines[0] is only read when exactly one line exists.
            ASSERT_EQ(lines.size(), 1);
            EXPECT_TRUE(lines[0].contains("Plug-in " + c.file + " not loaded")) << lines[0].toStdString();
            EXPECT_TRUE(lines[0].contains(QLatin1String(c.detail))) << lines[0].toStdString();
        }
    }
}

TEST_F(PluginLoadTest, InitFailureLeavesNoMenuEntryButItsLogLine)
{
    TmxPluginLoader loader(&events);
    // The init_fails plug-in's own log text reaches pluginLog under its display name, while
    // newAction is never called for it.
    EXPECT_EQ(loader.loadFile(TestPlugin("init_fails")).result, lrInitError);
    EXPECT_TRUE(events.actions.isEmpty());
    EXPECT_EQ(events.logged, QStringList{"Init Fails: init refuses"});
}

TEST(PluginLoadErrorText, FormsTheWarningText)
{
    // The text is "An Error Occured in ", the file name, "!\n\rThe error is: ", the reason and a
    // full stop. lrExpired has an empty reason, which leaves "The error is: .".
    EXPECT_EQ(LoadErrorText("/p/x.MAX", lrVersionError),
              "An Error Occured in /p/x.MAX!\n\rThe error is: Incorrect Plugin Version.");
    EXPECT_EQ(LoadErrorText("y.MAX", lrExpired), "An Error Occured in y.MAX!\n\rThe error is: .");
    EXPECT_EQ(LoadResultReason(lrInstanceError), "Too many active instances!");
    EXPECT_EQ(TmxPluginLoader::Version(), "1.70");
}

// Each file is loaded through a descriptor of its own, and descriptor numbers come back once a
// file is closed: the third file must not be taken for the first one loaded under that number.
TEST_F(PluginLoadTest, SameNameTwiceRefusesTheSecondAndGoesOn)
{
    TrustedTempDir folder;
    ASSERT_TRUE(folder.isValid()) << folder.problem().toStdString();
    copyInto(folder.path(), TestPlugin("a_recorder"), "a_recorder.MAX");
    copyInto(folder.path(), TestPlugin("d_same_name"), "d_same_name.MAX");
    // b_recorder is copied as e_recorder.MAX, so in file-name order it comes third, after
    // d_same_name.MAX, and is the file loaded after the refused one.
    copyInto(folder.path(), TestPlugin("b_recorder"), "e_recorder.MAX");
    TmxPluginLoader loader(&events);
    // The reports come back one per file in file-name order (a, d, e), which is what lets the
    // indices below name the files.
    const auto reports = loader.loadFolders({folder.path()});
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].result, lrSuccess);
    EXPECT_EQ(reports[1].result, lrInstanceError);
    EXPECT_EQ(reports[2].result, lrSuccess);
    // The refused file adds no name: only the first and third files are listed under the normal
    // type.
    EXPECT_EQ(loader.pluginNames(TmxPluginType::ptNormal), (QStringList{"Recorder A", "Recorder B"}));
}

TEST(PluginFolders, FindsTheExtensionInAnyCaseInFileNameOrder)
{
    QTemporaryDir user, installed;
    // Only "b.MAX" and "a.max" here end in the extension; "c.Max.txt" ends in .txt, and "MAX" is
    // the whole name with no dot before it.
    for (const char* name : {"b.MAX", "a.max", "notes.txt", "c.Max.txt", "MAX"})
        QFile(user.filePath(name)).open(QIODevice::WriteOnly);
    for (const char* name : {"a.max", "B2.mAx", "0.MAX"})
        QFile(installed.filePath(name)).open(QIODevice::WriteOnly);
    // A folder whose name ends in the extension must not be listed as a file.
    QDir(user.path()).mkdir("sub.MAX");

    // The trailing "/" on the second folder must not double the separator in the paths found, and
    // the folder that does not exist is skipped without failing the search.
    const QStringList found =
        TmxPluginLoader::FindPluginFiles({user.path(), installed.path() + "/", "/no/such"});
    // The order is by file name without regard to case: "b.MAX" comes before "B2.mAx" because '.'
    // sorts before '2'. A case-sensitive sort would put "B2.mAx" before "a.max". The two "a.max"
    // files keep the order of their folders, user before installed.
    EXPECT_EQ(found,
              (QStringList{installed.filePath("0.MAX"), user.filePath("a.max"), installed.filePath("a.max"),
                           user.filePath("b.MAX"), installed.filePath("B2.mAx")}));
}

// The program runs a plug-in with the user's rights, so one that others could have changed
// is refused, also when the user is root.
TEST_F(PluginLoadTest, RefusesFilesOthersCouldChange)
{
    struct Case
    {
        const char* name;
        mode_t fileMode;
        mode_t folderMode;
        bool otherOwner;
        const char* why;
    };
    const Case cases[] = {
        {.name = "owner only", .fileMode = 0755, .folderMode = 0700, .otherOwner = false, .why = ""},
        {.name = "group-writable file",
         .fileMode = 0775,
         .folderMode = 0700,
         .otherOwner = false,
         .why = "group or others may write to"},
        {.name = "world-writable file",
         .fileMode = 0757,
         .folderMode = 0755,
         .otherOwner = false,
         .why = "group or others may write to"},
        {.name = "group-writable folder",
         .fileMode = 0755,
         .folderMode = 0770,
         .otherOwner = false,
         .why = "group or others may write to"},
        {.name = "file of another user",
         .fileMode = 0755,
         .folderMode = 0755,
         .otherOwner = true,
         .why = "belongs to another user"},
    };
    // getpwnam returns null where the system has no "nobody" account; the last row is then skipped
    // below.
    const passwd* nobody = ::getpwnam("nobody");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrustedTempDir folder;
        ASSERT_TRUE(folder.isValid()) << folder.problem().toStdString();
        const QString file = copyInto(folder.path(), TestPlugin("a_recorder"), "plugin.MAX");
        // The file's mode is set first and the folder's after it, so the copy into the folder is
        // made while it still has its original mode.
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.fileMode), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), c.folderMode), 0);
        if (c.otherOwner) {
            // Only root can give a file away; an ordinary user has no other user's file here.
            if (::geteuid() != 0 || !nobody)
                continue;
            ASSERT_EQ(::chown(QFile::encodeName(file).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        events = RecordingEvents();
        TmxPluginLoader loader(&events);
        const PluginFileReport report = loader.loadFile(file);
        // An empty why marks the one row that must load.
        if (!*c.why) {
            EXPECT_EQ(report.result, lrSuccess);
            continue;
        }
        EXPECT_EQ(report.result, lrCannotLoad);
        // The reason is checked in the report's detail and, below, in the error log, as the same
        // fragment.
        EXPECT_TRUE(report.detail.contains(QLatin1String(c.why))) << report.detail.toStdString();
        EXPECT_EQ(loader.PluginCount(), 0);
        // The log is not emptied between rows, so an earlier row's refusal may still be in it;
        // only the last line belongs to this row.
        EXPECT_TRUE(errorLogLines(data).last().contains(QLatin1String(c.why)));
        ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
    }
}

// A link could be turned to another file between the check and the load, or lead to any
// library of the system: the plug-in must be the file itself.
TEST_F(PluginLoadTest, AFileThatIsALinkIsRefusedWhereverItPoints)
{
    TrustedTempDir trusted;
    ASSERT_TRUE(trusted.isValid()) << trusted.problem().toStdString();
    const QString open = trusted.filePath("open");
    QDir().mkpath(open);
    ::chmod(QFile::encodeName(open).constData(), 0777);
    // The real plug-in lies in a world-writable subfolder, while the link is made in the trusted
    // folder beside it.
    const QString real = copyInto(open, TestPlugin("a_recorder"), "real.MAX");
    const QString link = trusted.filePath("link.MAX");
    ASSERT_TRUE(QFile::link(real, link));
    TmxPluginLoader loader(&events);
    const PluginFileReport report = loader.loadFile(link);
    EXPECT_EQ(report.result, lrCannotLoad);
    // The detail names the link and not its target.
    EXPECT_TRUE(report.detail.contains("link.MAX is a link")) << report.detail.toStdString();
}

// The library loader would open these in place of the named file; they were never judged.
TEST_F(PluginLoadTest, RefusesAFileANeighbourCouldStandInFor)
{
    for (const char* neighbour : {"haswell/plugin.MAX", "plugin.MAX.so"}) {
        SCOPED_TRACE(neighbour);
        TrustedTempDir folder;
        ASSERT_TRUE(folder.isValid()) << folder.problem().toStdString();
        const QString file = copyInto(folder.path(), TestPlugin("a_recorder"), "plugin.MAX");
        // The haswell subfolder is made in both rounds, since copyInto cannot copy into a folder
        // that does not exist; in the second round it stays empty.
        QDir(folder.path()).mkpath("haswell");
        copyInto(folder.path(), TestPlugin("b_recorder"), neighbour);
        TmxPluginLoader loader(&events);
        const PluginFileReport report = loader.loadFile(file);
        EXPECT_EQ(report.result, lrCannotLoad);
        // The refusal names the neighbouring file, not only the plug-in that was asked for.
        EXPECT_TRUE(report.detail.contains(QLatin1String(neighbour))) << report.detail.toStdString();
    }
}

TEST(PluginsCommand, ListsWhatTheLoaderFound)
{
    TrustedTempDir folder;
    ASSERT_TRUE(folder.isValid()) << folder.problem().toStdString();
    copyInto(folder.path(), TestPlugin("a_recorder"), "a_recorder.MAX");
    copyInto(folder.path(), TestPlugin("c_small"), "c_small.MAX");
    copyInto(folder.path(), TestPlugin("bad_type"), "d_bad_type.MAX");
    // An empty file with the extension in lower case is still found and tried, and it fails as a
    // library that cannot be opened.
    QFile(folder.filePath("e_empty.max")).open(QIODevice::WriteOnly);
    QTemporaryDir appData;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // APPDATA points at an empty folder, so the user's own plugins folder adds nothing to the
    // listing.
    env.insert("APPDATA", appData.path());

    const CliRun run = RunCli({"plugins", folder.path()}, env);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
    // Exactly four lines: the folder given on the command line is the only one listed, one line
    // per file in file-name order.
    ASSERT_EQ(lines.size(), 4) << run.out.toStdString();
    // Each line is tab-separated: path, display name, type, version and result name; a failure
    // leaves the three middle fields empty and adds a detail after the result, hence startsWith
    // with a trailing tab.
    EXPECT_EQ(lines[0], folder.filePath("a_recorder.MAX") + "\tRecorder A\tnormal\t2.5\tlrSuccess");
    EXPECT_EQ(lines[1], folder.filePath("c_small.MAX") + "\tRecorder S\tsmall\t2.5\tlrSuccess");
    EXPECT_TRUE(lines[2].startsWith(folder.filePath("d_bad_type.MAX") + "\t\t\t\tltPlugInTypeError\t"))
        << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith(folder.filePath("e_empty.max") + "\t\t\t\tlrCannotLoad\t"))
        << lines[3].toStdString();
}

// The user's plug-ins folder is judged all the way up, and where a link leads too.
TEST(PluginsCommand, RefusesTheUsersPluginsBelowAFolderOthersMayWriteTo)
{
    TrustedTempDir tmp;
    ASSERT_TRUE(tmp.isValid()) << tmp.problem().toStdString();
    // The canonical path is used so that the expected output, which names the open folder, matches
    // the path the loader reports.
    const QString base = QFileInfo(tmp.path()).canonicalFilePath();
    const QString open = base + "/open";
    QDir().mkpath(open + "/elsewhere");
    ::chmod(QFile::encodeName(open).constData(), 01777);
    copyInto(open + "/elsewhere", TestPlugin("a_recorder"), "a_recorder.MAX");

    struct Case
    {
        const char* name;
        QString appData;
        bool pluginsFolderIsALink; // else a real folder with the plug-in in it
    };
    const Case cases[] = {
        {.name = "plugins folder is a link into an open folder",
         .appData = base + "/home",
         .pluginsFolderIsALink = true},
        {.name = "data folder under an open folder",
         .appData = open + "/data",
         .pluginsFolderIsALink = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString plugins = c.appData + "/Nimbora/plugins";
        // The parent must exist before QFile::link can create the plugins link inside it.
        QDir().mkpath(c.appData + "/Nimbora");
        if (c.pluginsFolderIsALink) {
            ASSERT_TRUE(QFile::link(open + "/elsewhere", plugins));
        } else {
            QDir().mkpath(plugins);
            copyInto(plugins, TestPlugin("a_recorder"), "a_recorder.MAX");
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("APPDATA", c.appData);
        const CliRun run = RunCli({"plugins"}, env);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // In both rows the detail names the open folder itself, the ancestor that others may write
        // to, and not the plugins folder.
        const QString line =
            plugins + "/a_recorder.MAX\t\t\t\tlrCannotLoad\tgroup or others may write to " + open;
        // The "\n" makes sure the detail ends at the open folder's path.
        EXPECT_TRUE(QString::fromUtf8(run.out).contains(line + "\n")) << run.out.toStdString();
    }
}

TEST(PluginsCommand, FindsTheSamplePluginBesideTheProgram)
{
    QTemporaryDir appData;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With an empty APPDATA, the only plug-in the listing can find is the sample installed beside
    // the program.
    env.insert("APPDATA", appData.path());
    const CliRun run = RunCli({"plugins"}, env);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("weather-export.MAX\tWeather Export\tnormal\t1.0\tlrSuccess"))
        << run.out.toStdString();
}

} // namespace
