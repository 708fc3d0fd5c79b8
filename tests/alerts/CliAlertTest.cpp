#include "AlertTestSupport.h"
#include "SmtpTestServer.h"

#include "support/CliRunner.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray CliOutput(const QStringList& args, int* exitCode)
{
    const CliRun run = RunCli(args, QProcessEnvironment::systemEnvironment(), 60000);
    *exitCode = run.exitCode;
    return run.out;
}

} // namespace

TEST(CliAlertTest, PrintsTheStateAfterEachPage)
{
    TestDataFolder data;
    const QString alert = data.writeFile(QStringLiteral("pages/alert.html"), HazardPage(ProductLines(6)));
    const QString none =
        data.writeFile(QStringLiteral("pages/none.html"), "<p>No warnings in affect for this location</p>");
    int exitCode = -1;
    const QByteArray out =
        CliOutput({QStringLiteral("alert"), QStringLiteral("--data"), data.path(), QStringLiteral("--city"),
                QStringLiteral("Tulsa"), alert, alert, QStringLiteral("--seen"), alert, none},
               &exitCode);
    EXPECT_EQ(exitCode, 0);
    const QList<QByteArray> lines = out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 4) << out.toStdString();
    QList<QJsonObject> states;
    for (const QByteArray& line : lines)
        states << QJsonDocument::fromJson(line).object();

    EXPECT_TRUE(states[0].value(QStringLiteral("AlertUnseen")).toBool());
    EXPECT_TRUE(states[0].value(QStringLiteral("AlertActive")).toBool());
    EXPECT_EQ(states[0].value(QStringLiteral("notifications")).toArray(),
              (QJsonArray{QStringLiteral("balloon"), QStringLiteral("tab"), QStringLiteral("alertIcon")}));
    EXPECT_EQ(states[0].value(QStringLiteral("AlertFilePath")).toString(),
              data.path() + QStringLiteral("Temp/alert.txt"));
    EXPECT_TRUE(states[1].value(QStringLiteral("AlertActive")).toBool());
    EXPECT_FALSE(states[2].value(QStringLiteral("AlertUnseen")).toBool());
    EXPECT_FALSE(states[2].value(QStringLiteral("AlertActive")).toBool());
    EXPECT_TRUE(states[2].value(QStringLiteral("notifications")).toArray().isEmpty());
    EXPECT_TRUE(states[3].value(QStringLiteral("AlertFilePath")).toString().isEmpty());
    EXPECT_TRUE(states[3].value(QStringLiteral("PreviousAlertText")).toString().isEmpty());
}

TEST(CliAlertTest, TestMailSendsAndPrintsTheLog)
{
    TestDataFolder data;
    SmtpTestServer server;
    ASSERT_TRUE(server.isRunning());
    data.writeFile(QStringLiteral("settings.ini"),
                   QStringLiteral("[Email]\r\nHostName=127.0.0.1\r\nPort=%1\r\nAuthenticate=0\r\n"
                                  "FromAddress=alerts@example.com\r\nToAddress=me@example.com\r\n")
                       .arg(server.port())
                       .toUtf8());
    int exitCode = -1;
    const QByteArray out =
        CliOutput({QStringLiteral("test-mail"), QStringLiteral("--data"), data.path()}, &exitCode);
    EXPECT_EQ(exitCode, 0) << out.toStdString();
    EXPECT_TRUE(out.startsWith("Alert Email: Sent OK!\n")) << out.toStdString();
    EXPECT_TRUE(out.contains(" >> MAIL FROM:<alerts@example.com><EOL>"));
    EXPECT_EQ(server.messages().size(), 1);

    // No server: an error and a non-zero exit.
    data.writeFile(QStringLiteral("settings.ini"),
                   "[Email]\r\nHostName=\r\nAuthenticate=0\r\nToAddress=me@example.com\r\n");
    const QByteArray failed =
        CliOutput({QStringLiteral("test-mail"), QStringLiteral("--data"), data.path()}, &exitCode);
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(failed.startsWith("Alert Email Error: ")) << failed.toStdString();
}
