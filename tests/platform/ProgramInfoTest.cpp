/*
 * Runs the built program with only --version or --help, with every display variable removed, and
 * checks the exit code and printed text. It also checks that the compiled-in version and build
 * date have the expected shape.
 */
#include "base/AppGlobals.h"
#include "support/CliRunner.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QRegularExpression>

namespace {

// Starts the program with one option and waits up to 15 seconds. It writes the exit code even
// after a failed wait, and returns standard output decoded with the local 8-bit codec.
QString runInfo(const QString& option, int* exitCode)
{
    QProcess program;
    // No display at all: the answer must not need one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without these three variables Qt has no display server and no chosen platform, so printing
    // the answer cannot lean on either.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    program.setProcessEnvironment(env);
    program.start(NimboraProgramPath(), {option});
    EXPECT_TRUE(program.waitForFinished(15000));
    *exitCode = program.exitCode();
    return QString::fromLocal8Bit(program.readAllStandardOutput());
}

} // namespace

TEST(ProgramInfo, VersionAndHelpNeedNoDisplay)
{
    int code = -1;
    const QString version = runInfo("--version", &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(version.trimmed(), "Nimbora " + VersionText());
    // The version part must be two dot-separated numbers, the word Preview and a number, for
    // example 1.2 Preview 3.
    EXPECT_TRUE(QRegularExpression(R"(^\d+\.\d+ Preview \d+$)").match(VersionText()).hasMatch());

    const QString help = runInfo("--help", &code);
    EXPECT_EQ(code, 0);
    for (const char* text : {"/exit", "/deletefile", "/afterupdate", "--version"})
        EXPECT_TRUE(help.contains(text)) << text;
}

TEST(ProgramInfo, BuildDateIsThisBuildsDate)
{
    // Once a fixed text of 2014: the About box and the diagnostics claimed a build of long ago.
    EXPECT_NE(BuildDate(), "Saturday, Dec 06, 2014 / 04:55:05");
    // Expected shape: a full day name, a three-letter month, a two-digit day and a 20xx year, then
    // a slash and an hh:mm:ss time.
    EXPECT_TRUE(QRegularExpression(R"(^[A-Z][a-z]+day, [A-Z][a-z]{2} \d\d, 20\d\d / \d\d:\d\d:\d\d$)")
                    .match(BuildDate())
                    .hasMatch())
        << BuildDate().toStdString();
}
