/*
 * Runs the command-line client as a child process against a loopback HTTP server. Each test has
 * its own temporary data folder holding settings.ini and error.log. setForecastService writes the
 * forecast address that the client sends as its Referer, and errorLog reads the log back, empty
 * when none was written. A successful call prints only the body and exits 0. A failed get exits 1,
 * prints an error and logs the reason, while a refused post exits 1 without a log entry.
 */
#include "support/CliRunner.h"
#include "support/LoopbackHttpServer.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// nimbora-cli with its own data folder.
class HttpCliTest : public ::testing::Test
{
protected:
    CliRun run(const QStringList& args) { return RunCli(args, CliEnvironment(appData.path())); }
    QString errorLog() const
    {
        QFile f(appData.path() + QStringLiteral("/Nimbora/error.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void setForecastService(const QString& address)
    {
        QDir().mkpath(appData.path() + QStringLiteral("/Nimbora"));
        QFile f(appData.path() + QStringLiteral("/Nimbora/settings.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Settings are written under a Services section with CRLF line ends, before the client
        // runs.
        f.write(("[Services]\r\nForecast=" + address + "\r\n").toUtf8());
    }

    QTemporaryDir appData;
    LoopbackHttpServer server;
};

} // namespace

TEST_F(HttpCliTest, GetPrintsTheBodyAndExitsZero)
{
    setForecastService(server.baseUrl());
    server.route(QStringLiteral("/doc"), LoopbackResponse::text("<dwml>\n</dwml>", "text/xml"));
    const CliRun r = run({QStringLiteral("get"), server.url(QStringLiteral("/doc"))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "<dwml>\n</dwml>");
    EXPECT_EQ(server.lastRequest().header("Referer"), (server.baseUrl() + u'/').toUtf8());
    EXPECT_TRUE(errorLog().isEmpty());
}

TEST_F(HttpCliTest, GetFailureExitsOneAndWritesTheLog)
{
    server.route(QStringLiteral("/missing"), LoopbackResponse::error(404));
    const CliRun r = run({QStringLiteral("get"), server.url(QStringLiteral("/missing"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("Error: downloading!"));
    // Log lines end in CRLF; a failure writes the reason and then the client build line, each
    // after a bracketed time stamp.
    const QStringList lines = errorLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << errorLog().toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\[\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\] "
                                                  "HTTP DOWNLOAD: HTTP/1.1 404 Not Found$"))
                    .match(lines[0])
                    .hasMatch())
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("] Client Build: ")));
}

TEST_F(HttpCliTest, PostSendsTheLinesAndPrintsTheBody)
{
    server.route(QStringLiteral("/form"),
                 [](const LoopbackRequest& r) { return LoopbackResponse::text("got " + r.body); });
    // Each argument after the address becomes one form field, and the fields are joined with &.
    // The space in a value is percent-encoded, but the & in b=x&y is sent as is.
    const CliRun r = run({QStringLiteral("post"), server.url(QStringLiteral("/form")),
                          QStringLiteral("a=1 2"), QStringLiteral("b=x&y")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "got a=1%202&b=x&y");

    const CliRun failed =
        run({QStringLiteral("post"), LoopbackHttpServer::refusedBaseUrl(), QStringLiteral("a=1")});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.out.isEmpty());
    // A post to a refused port fails with the response-time message and, unlike a failed get,
    // writes nothing to the log.
    EXPECT_TRUE(failed.err.contains("Server did not respond withing 15 seconds"));
    EXPECT_TRUE(errorLog().isEmpty());
}
