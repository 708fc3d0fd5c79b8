// The installed layout: `cmake --install` into a temporary DESTDIR, the desktop files checked by
// the freedesktop validators, and the programs run from there (InstallFolder finds share/nimbora).
// With NIMBORA_PACKAGE_TESTS=1 also the Debian package, built with cpack and unpacked.
#include "support/CliRunner.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The exit code and both output streams of a finished program. The code stays -1 when it did not
// finish.
struct Result
{
    int code = -1;
    QString out;
    QString err;
};

// Starts the program and waits up to timeoutMs. A timeout, a failed start or a crash kills it and
// returns code -1 with the reason in err, so callers check the code and print err.
Result run(const QString& program, const QStringList& args,
           const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(), int timeoutMs = 60000,
           const QString& workingFolder = QString())
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    p.start(program, args);
    Result r;
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        // Waits again so the killed process has ended before the QProcess goes out of scope.
        p.waitForFinished();
        r.err = QStringLiteral("did not finish: ") + p.errorString();
        return r;
    }
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// One level above ProgramFolder(), the folder that cmake --install is given.
QString buildFolder()
{
    return QDir::cleanPath(ProgramFolder() + QStringLiteral("/.."));
}

// A program run from the installed tree, with a data folder of its own and no display.
QProcessEnvironment installedEnvironment(const QString& appData)
{
    // Removing NIMBORA_BIN_DIR from the CLI environment leaves the programs to find their files
    // from the place where they run.
    QProcessEnvironment env = CliEnvironment(appData);
    env.remove(QStringLiteral("NIMBORA_BIN_DIR"));
    return env;
}

// The programs' own library folder: where GNUInstallDirs put lib (lib or lib/<multiarch>).
QString pluginFolderBelow(const QString& prefix)
{
    // Searches the whole tree below prefix for the sample plug-in and returns its folder with a
    // trailing slash, or empty text when the plug-in is absent. Only the first match is used.
    QDirIterator it(prefix, {QStringLiteral("weather-export.MAX")}, QDir::Files,
                    QDirIterator::Subdirectories);
    return it.hasNext() ? QFileInfo(it.next()).absolutePath() + u'/' : QString();
}

class InstallTree : public ::testing::Test
{
protected:
    // Installs once for the whole suite into a temporary DESTDIR with prefix /usr, so every test
    // reads its files under root/usr. The install is allowed two minutes.
    static void SetUpTestSuite()
    {
        root = new QTemporaryDir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DESTDIR"), root->path());
        const Result install = run(
            QStringLiteral("cmake"),
            {QStringLiteral("--install"), buildFolder(), QStringLiteral("--prefix"), QStringLiteral("/usr")},
            env, 120000);
        // A failed install is kept as text, so each test fails in SetUp and shows the cmake
        // output.
        installError = install.code == 0 ? QString() : install.out + install.err;
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes the installed tree along with it.
        delete root;
        root = nullptr;
    }
    // An ASSERT in SetUp keeps the test body from running against a missing tree.
    void SetUp() override { ASSERT_TRUE(installError.isEmpty()) << installError.toStdString(); }

    // Maps a path below the /usr prefix into the temporary root.
    static QString usr(const QString& relative) { return root->path() + QStringLiteral("/usr/") + relative; }

    static QTemporaryDir* root;
    static QString installError;
};

QTemporaryDir* InstallTree::root = nullptr;
QString InstallTree::installError;

} // namespace

TEST_F(InstallTree, PutsEachFileWhereTheDesktopLooks)
{
    const QString id = QStringLiteral("app.nimbora.Nimbora");
    QStringList expected{
        "bin/nimbora",
        "bin/nimbora-cli",
        "share/applications/" + id + ".desktop",
        "share/metainfo/" + id + ".metainfo.xml",
        "share/icons/hicolor/scalable/apps/" + id + ".svg",
        "share/man/man1/nimbora.1.gz",
        "share/man/man1/nimbora-cli.1.gz",
        "share/bash-completion/completions/nimbora-cli",
        "share/zsh/vendor-completions/_nimbora-cli",
        "share/nimbora/data/maps.xml",
        "share/nimbora/data/Html/error.html",
        "share/nimbora/docs/readme.txt",
    };
    // One PNG for each hicolor size, in addition to the scalable SVG.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
        expected << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(id);
    for (const QString& file : expected)
        EXPECT_TRUE(QFileInfo(usr(file)).isFile()) << file.toStdString();
    EXPECT_TRUE(QFileInfo(usr("bin/nimbora")).isExecutable());
    EXPECT_FALSE(pluginFolderBelow(usr("lib")).isEmpty()) << "the sample plug-in below lib/";
    // The README.txt in the source tree's data folder must not be installed.
    EXPECT_FALSE(QFileInfo::exists(usr("share/nimbora/data/README.txt"))) << "notes of the source tree only";
}

TEST_F(InstallTree, DesktopEntryAndMetainfoPassTheValidators)
{
    const struct
    {
        const char* tool;
        QStringList args;
    } checks[] = {
        {.tool = "desktop-file-validate", .args = {usr("share/applications/app.nimbora.Nimbora.desktop")}},
        {.tool = "appstreamcli",
         .args = {"validate", "--no-net", "--explain",
                  usr("share/metainfo/app.nimbora.Nimbora.metainfo.xml")}},
    };
    for (const auto& c : checks) {
        const QString tool = QStandardPaths::findExecutable(QString::fromLatin1(c.tool));
        // A missing validator fails the test rather than skipping it.
        ASSERT_FALSE(tool.isEmpty()) << c.tool << " is missing: scripts/install-deps.sh installs it";
        const Result r = run(tool, c.args);
        EXPECT_EQ(r.code, 0) << c.tool << ": " << (r.out + r.err).toStdString();
        // desktop-file-validate passes with hints; none should be there.
        if (QLatin1String(c.tool) == QLatin1String("desktop-file-validate")) {
            EXPECT_TRUE((r.out + r.err).trimmed().isEmpty()) << (r.out + r.err).toStdString();
        }
    }
    QFile entry(usr("share/applications/app.nimbora.Nimbora.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    // Exec and Icon must be the bare program name and id, which the desktop finds through PATH and
    // the icon theme rather than by absolute path.
    EXPECT_TRUE(text.contains("\nExec=nimbora\n"));
    EXPECT_TRUE(text.contains("\nIcon=app.nimbora.Nimbora\n"));
}

TEST_F(InstallTree, ProgramsRunFromThePrefixAndFindTheirFiles)
{
    TestDataFolder data;
    // The parent of the test's data folder is passed as the application data location.
    const QProcessEnvironment env = installedEnvironment(QDir(data.path() + "..").absolutePath());

    const Result version = run(usr("bin/nimbora"), {"--version"}, env);
    EXPECT_EQ(version.code, 0) << version.err.toStdString();
    EXPECT_TRUE(version.out.startsWith("Nimbora ")) << version.out.toStdString();

    // Run from elsewhere: nothing depends on the working folder.
    const Result paths = run(usr("bin/nimbora-cli"), {"paths"}, env, 60000, QDir::tempPath());
    ASSERT_EQ(paths.code, 0) << paths.err.toStdString();
    const QJsonObject p = QJsonDocument::fromJson(paths.out.toUtf8()).object();
    // Reported paths end in a slash and must point into the temporary root, not into the build
    // tree.
    EXPECT_EQ(p.value("install").toString(), usr("share/nimbora/"));
    EXPECT_EQ(p.value("installedData").toString(), usr("share/nimbora/data/"));
    EXPECT_EQ(p.value("plugins").toString(), pluginFolderBelow(usr("lib")));

    const Result dwml =
        run(usr("bin/nimbora-cli"), {"dwml", FixturePath("dwml/denver-co-2020-12-30.xml")}, env);
    EXPECT_EQ(dwml.code, 0) << dwml.err.toStdString();
    EXPECT_TRUE(dwml.out.contains("Fair")) << dwml.out.toStdString();

    const Result plugins = run(usr("bin/nimbora-cli"), {"plugins"}, env);
    // The sample plug-in must be found in the installed library folder.
    EXPECT_TRUE(plugins.out.contains("weather-export.MAX")) << (plugins.out + plugins.err).toStdString();
}

TEST_F(InstallTree, AutostartEntryRunsTheInstalledProgram)
{
    TestDataFolder data;
    QTemporaryDir config;
    QProcessEnvironment env = installedEnvironment(QDir(data.path() + "..").absolutePath());
    // XDG_CONFIG_HOME points at a temporary folder, so the autostart entry is written there and
    // not into the user's own configuration.
    env.insert("XDG_CONFIG_HOME", config.path());
    const Result on = run(usr("bin/nimbora-cli"), {"autostart", "on"}, env);
    ASSERT_EQ(on.code, 0) << on.err.toStdString();
    QFile entry(config.path() + "/autostart/nimbora.desktop");
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // The entry runs the installed program by its quoted absolute path.
    EXPECT_TRUE(QString::fromUtf8(entry.readAll()).contains("Exec=\"" + usr("bin/nimbora") + "\"\n"));
}

TEST_F(InstallTree, ManPagesRenderWithoutWarningsAndCompletionKnowsTheCommands)
{
    const QString man = QStandardPaths::findExecutable("man");
    if (man.isEmpty())
        GTEST_SKIP() << "man is not installed";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A fixed width keeps the rendered pages the same on any terminal.
    env.insert("MANWIDTH", "80");
    for (const char* page : {"nimbora.1.gz", "nimbora-cli.1.gz"}) {
        // --warnings makes man report formatting problems on stderr, which must stay empty.
        const Result r = run(man, {"--warnings", "-E", "UTF-8", "-l", usr("share/man/man1/") + page}, env);
        EXPECT_EQ(r.code, 0) << page;
        EXPECT_TRUE(r.err.trimmed().isEmpty()) << page << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.contains("SYNOPSIS")) << page;
    }

    const Result names = run(usr("bin/nimbora-cli"), {"--commands"});
    // --commands prints one command name per line, so each name is matched as a whole line.
    for (const char* command : {"status", "update", "dwml", "paths", "autostart"})
        EXPECT_TRUE(names.out.split('\n').contains(command)) << command;

    const QString completionMain = "/usr/share/bash-completion/bash_completion";
    // The rest needs the bash-completion main script. Without it the test skips after the man and
    // command checks have already run.
    if (!QFileInfo::exists(completionMain))
        GTEST_SKIP() << "bash-completion is not installed";
    // What bash offers after "nimbora-cli sta<Tab>" and "nimbora-cli status --format <Tab>".
    const QString script =
        QStringLiteral(
            "source %1; source %2;"
            "COMP_WORDS=(%3 sta); COMP_CWORD=1; COMP_LINE='nimbora-cli sta'; COMP_POINT=${#COMP_LINE};"
            "_nimbora_cli %3 sta %3; echo \"1:${COMPREPLY[*]}\";"
            "COMP_WORDS=(%3 status --format ''); COMP_CWORD=3; COMP_LINE='nimbora-cli status --format ';"
            "COMP_POINT=${#COMP_LINE}; _nimbora_cli %3 '' --format; echo \"2:${COMPREPLY[*]}\"")
            .arg(completionMain, usr("share/bash-completion/completions/nimbora-cli"),
                 usr("bin/nimbora-cli"));
    // The script sets COMP_WORDS, COMP_CWORD, COMP_LINE and COMP_POINT as bash would on Tab, calls
    // the completion function directly, and echoes COMPREPLY after a 1: or 2: marker for each
    // query.
    const Result bash = run("bash", {"-c", script});
    EXPECT_TRUE(bash.out.contains("1:status")) << (bash.out + bash.err).toStdString();
    // The format values are offered in this order, joined by single spaces.
    EXPECT_TRUE(bash.out.contains("2:json waybar text")) << (bash.out + bash.err).toStdString();
}

// Slow (a package build and dpkg-shlibdeps): only with NIMBORA_PACKAGE_TESTS=1.
TEST(DebianPackage, InstallsIntoAnEmptyRootAndRuns)
{
    if (qEnvironmentVariable("NIMBORA_PACKAGE_TESTS") != QLatin1String("1"))
        GTEST_SKIP() << "set NIMBORA_PACKAGE_TESTS=1 to build and unpack the package";
    // Each tool must be on the PATH before the long package build starts.
    for (const char* tool : {"cpack", "dpkg-deb", "dpkg-shlibdeps"})
        ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty()) << tool;
    QTemporaryDir out;
    // The package build is allowed fourteen minutes, 840000 ms.
    const Result pack =
        run("cpack", {"-G", "DEB", "-B", out.path(), "--config", buildFolder() + "/CPackConfig.cmake"},
            QProcessEnvironment::systemEnvironment(), 840000);
    ASSERT_EQ(pack.code, 0) << (pack.out + pack.err).toStdString();
    const QStringList debs = QDir(out.path()).entryList({"nimbora_*.deb"});
    // Exactly one package file must be produced.
    ASSERT_EQ(debs.size(), 1);
    const QString deb = out.path() + u'/' + debs.first();

    const Result info = run("dpkg-deb", {"-f", deb, "Depends"});
    // The Depends field must name the Qt core, Qt web engine and curl libraries.
    for (const char* dependency : {"libqt6core6", "libqt6webenginecore6-bin", "libcurl4"})
        EXPECT_TRUE(info.out.contains(dependency)) << dependency << " in " << info.out.toStdString();

    QTemporaryDir root;
    // dpkg-deb -x only extracts the files and runs no maintainer scripts, so no root rights are
    // needed.
    ASSERT_EQ(run("dpkg-deb", {"-x", deb, root.path()}).code, 0);
    TestDataFolder data;
    const QProcessEnvironment env = installedEnvironment(QDir(data.path() + "..").absolutePath());
    const Result version = run(root.path() + "/usr/bin/nimbora", {"--version"}, env);
    EXPECT_EQ(version.code, 0) << version.err.toStdString();
    const Result dwml = run(root.path() + "/usr/bin/nimbora-cli",
                            {"dwml", FixturePath("dwml/denver-co-2020-12-30.xml")}, env);
    EXPECT_EQ(dwml.code, 0) << dwml.err.toStdString();
    const Result paths = run(root.path() + "/usr/bin/nimbora-cli", {"paths"}, env);
    // The unpacked program reports its data folder inside the extraction root, showing that it
    // finds its files relative to where it lives.
    EXPECT_EQ(QJsonDocument::fromJson(paths.out.toUtf8()).object().value("installedData").toString(),
              root.path() + "/usr/share/nimbora/data/");
}
