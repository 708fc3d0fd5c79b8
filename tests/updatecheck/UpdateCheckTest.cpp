/*
 * Tests the update check against a loopback HTTP server that stands in for the update service,
 * after ServiceAddresses::SetAddress has pointed the updates address at it. The kCases table pairs
 * an information file with an installed version and is run twice: through UpdateChecker::Check,
 * and through the program's check-update command, whose exit code and JSON must agree with the
 * same expected outcome. A second test has the server fail in several ways and expects failed
 * checks with a reason, plus an error-log line. Each case routes the information path again before
 * its check runs.
 */
#include "base/ErrorLog.h"
#include "config/ServiceAddresses.h"
#include "updatecheck/UpdateChecker.h"

#include "support/CliRunner.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The path the checker is expected to request under the updates address; the first test checks it
// against the last recorded request.
const QString kInfoPath = QStringLiteral("/autoupdator/nimbora_update.inf");

// Builds a complete information file with CRLF line ends in which only the version varies, so any
// difference between the cases comes from that version text.
QByteArray infoFile(const char* version)
{
    return QByteArray("[Update]\r\nVersion=") + version +
           "\r\nDate=2026-12-01\r\nUrl=https://nimbora.app/download\r\nNote=Faster start\r\n";
}

using Outcome = UpdateCheckResult::Outcome;

// The information file's versions and what each installed version makes of it.
struct CheckCase
{
    const char* name;
    QByteArray body;
    const char* installed;
    Outcome outcome;
    // Exit code of check-update for this case: 10 when a newer version is available, 0 when up to
    // date, 1 when the check failed, as the table pairs them with the outcomes.
    int cliExit;
};

// "minor counts as a number" expects 0.10.0 to be newer than 0.9.0, because 10 > 9; compared as
// text, "0.10.0" would sort before "0.9.0". The last three cases fail even though the installed
// version is valid, because the file itself cannot be read.
const CheckCase kCases[] = {
    {.name = "older installed",
     .body = infoFile("0.2.0"),
     .installed = "0.1.9",
     .outcome = Outcome::NewerAvailable,
     .cliExit = 10},
    {.name = "minor counts as a number",
     .body = infoFile("0.10.0"),
     .installed = "0.9.0",
     .outcome = Outcome::NewerAvailable,
     .cliExit = 10},
    {.name = "same",
     .body = infoFile("0.2.0"),
     .installed = "0.2.0",
     .outcome = Outcome::UpToDate,
     .cliExit = 0},
    {.name = "newer installed",
     .body = infoFile("0.2.0"),
     .installed = "0.3.0",
     .outcome = Outcome::UpToDate,
     .cliExit = 0},
    {.name = "malformed version",
     .body = infoFile("1.x"),
     .installed = "0.1.0",
     .outcome = Outcome::Failed,
     .cliExit = 1},
    {.name = "html page",
     .body = "<html><body>Maintenance</body></html>",
     .installed = "0.1.0",
     .outcome = Outcome::Failed,
     .cliExit = 1},
    {.name = "empty file", .body = "", .installed = "0.1.0", .outcome = Outcome::Failed, .cliExit = 1},
};

} // namespace

TEST(UpdateChecker, ComparesTheServersVersionWithTheInstalledOne)
{
    TestDataFolder data;
    LoopbackHttpServer server;
    // Stops the test if the updates address cannot be pointed at the loopback server, since every
    // check below relies on it.
    ASSERT_TRUE(
        ServiceAddresses::SetAddress(QString::fromLatin1(ServiceAddresses::kUpdates), server.baseUrl()));
    for (const CheckCase& c : kCases) {
        server.route(kInfoPath, LoopbackResponse::text(c.body));
        // Every installed version in kCases is valid, so the optional returned by Parse is
        // dereferenced without a check.
        const UpdateCheckResult result =
            UpdateChecker::Check(*ProgramVersion::Parse(QString::fromUtf8(c.installed)));
        EXPECT_EQ(result.outcome, c.outcome) << c.name << ": " << result.error.toStdString();
        // A result carries a latest version and an empty error exactly when the check did not
        // fail.
        EXPECT_EQ(result.latest.has_value(), c.outcome != Outcome::Failed) << c.name;
        EXPECT_EQ(result.error.isEmpty(), c.outcome != Outcome::Failed) << c.name;
    }
    // Every check asks for a fresh copy.
    const LoopbackRequest request = server.lastRequest();
    // Only the last case's request is inspected; it must target the information path and ask
    // caches for a fresh copy.
    EXPECT_EQ(request.path, kInfoPath);
    EXPECT_EQ(request.header("Cache-Control"), "no-cache");
    EXPECT_EQ(request.header("Pragma"), "no-cache");
}

TEST(UpdateChecker, ServerFaultsAreFailuresWithAReason)
{
    TestDataFolder data;
    // The error log is opened in the data folder so that the failure reason can be looked for in
    // it once all checks have run.
    ErrorLog::Open(data.path() + QStringLiteral("error.log"));
    LoopbackHttpServer server;
    ServiceAddresses::SetAddress(QString::fromLatin1(ServiceAddresses::kUpdates), server.baseUrl());
    const struct
    {
        const char* name;
        LoopbackResponse response;
        // Each fault must surface as an error text that contains this phrase; all four share the
        // same phrase.
        const char* reason;
    } cases[] = {
        {.name = "not found", .response = LoopbackResponse::error(404), .reason = "could not be downloaded"},
        {.name = "dropped", .response = LoopbackResponse::drop(), .reason = "could not be downloaded"},
        {.name = "flood",
         .response = LoopbackResponse::flood(50 * 1024 * 1024),
         .reason = "could not be downloaded"},
        {.name = "redirect",
         .response = LoopbackResponse::redirect(QStringLiteral("https://elsewhere.example/x")),
         .reason = "could not be downloaded"},
    };
    for (const auto& c : cases) {
        server.route(kInfoPath, c.response);
        // The installed version 0.1.0 is built from braces; with the server failing, the version
        // plays no part in the outcome.
        const UpdateCheckResult result = UpdateChecker::Check({0, 1, 0});
        EXPECT_EQ(result.outcome, Outcome::Failed) << c.name;
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.reason)))
            << c.name << ": " << result.error.toStdString();
    }
    // The updates address is pointed at a base URL whose connections are refused, which adds the
    // case where nothing answers at all.
    ServiceAddresses::SetAddress(QString::fromLatin1(ServiceAddresses::kUpdates),
                                 LoopbackHttpServer::refusedBaseUrl());
    EXPECT_EQ(UpdateChecker::Check({0, 1, 0}).outcome, Outcome::Failed);
    // The log is closed before its file is read.
    ErrorLog::Close();
    EXPECT_TRUE(data.readFile(QStringLiteral("error.log"))
                    .contains("UPDATE CHECK: the update information could not be downloaded"));
}

TEST(UpdateChecker, CommandPrintsJsonAndTellsTheOutcomeByExitCode)
{
    TestDataFolder data;
    LoopbackHttpServer server;
    ServiceAddresses::SetAddress(QString::fromLatin1(ServiceAddresses::kUpdates), server.baseUrl());
    // The command runs in an environment built from the absolute path of the data folder's parent
    // directory.
    const QProcessEnvironment env = CliEnvironment(QDir(data.path() + QStringLiteral("..")).absolutePath());
    for (const CheckCase& c : kCases) {
        server.route(kInfoPath, LoopbackResponse::text(c.body));
        const CliRun run = RunCli(
            {QStringLiteral("check-update"), QStringLiteral("--installed"), QString::fromUtf8(c.installed)},
            env);
        EXPECT_EQ(run.exitCode, c.cliExit) << c.name << ": " << run.err.toStdString();
        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        EXPECT_EQ(json.value(QStringLiteral("installed")).toString(), QString::fromUtf8(c.installed))
            << c.name;
        // "newer" is true only for exit code 10, so both up-to-date and failed runs report false.
        EXPECT_EQ(json.value(QStringLiteral("newer")).toBool(), c.cliExit == 10) << c.name;
        // A failed run prints a null latest version and a non-empty error; any other run prints
        // the download page and note from the served file.
        if (c.outcome == Outcome::Failed) {
            EXPECT_TRUE(json.value(QStringLiteral("latest")).isNull()) << c.name;
            EXPECT_FALSE(json.value(QStringLiteral("error")).toString().isEmpty()) << c.name;
        } else {
            EXPECT_EQ(json.value(QStringLiteral("downloadPage")).toString(),
                      QStringLiteral("https://nimbora.app/download"))
                << c.name;
            EXPECT_EQ(json.value(QStringLiteral("note")).toString(), QStringLiteral("Faster start"))
                << c.name;
        }
    }
    ServiceAddresses::SetAddress(QString::fromLatin1(ServiceAddresses::kUpdates),
                                 LoopbackHttpServer::refusedBaseUrl());
    // With the address refused and no --installed argument, the command exits 1, the same code as
    // a failed check.
    EXPECT_EQ(RunCli({QStringLiteral("check-update")}, env).exitCode, 1);
    // A malformed --installed value gives exit code 64, which is distinct from the 1 of a failed
    // check.
    EXPECT_EQ(
        RunCli({QStringLiteral("check-update"), QStringLiteral("--installed"), QStringLiteral("1.x")}, env)
            .exitCode,
        64);
}
