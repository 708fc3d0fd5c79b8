/*
 * Runs the command-line tool as a child process against a temporary data folder. The "alert"
 * command processes pages in order and prints one JSON state line per page, and "--seen"
 * acknowledges between pages. "test-mail" sends through a local SMTP test server and prints its
 * log. The city comes from the settings default, the city list's entry or "--city".
 */
#include "AlertTestSupport.h"
#include "SmtpTestServer.h"

#include "support/CliRunner.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Runs the tool with the current environment and a 60-second limit. Returns standard output and
// stores the exit code through the pointer.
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
    // Four pages yield four lines. "--seen" prints no line of its own; it marks the alert seen
    // before the third page.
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

    // The first page is a new alert: unseen, active, and reporting balloon, tab and alert icon
    // notifications.
    EXPECT_TRUE(states[0].value(QStringLiteral("AlertUnseen")).toBool());
    EXPECT_TRUE(states[0].value(QStringLiteral("AlertActive")).toBool());
    EXPECT_EQ(states[0].value(QStringLiteral("notifications")).toArray(),
              (QJsonArray{QStringLiteral("balloon"), QStringLiteral("tab"), QStringLiteral("alertIcon")}));
    EXPECT_EQ(states[0].value(QStringLiteral("AlertFilePath")).toString(),
              data.path() + QStringLiteral("Temp/alert.txt"));
    // The repeated unseen page stays active.
    EXPECT_TRUE(states[1].value(QStringLiteral("AlertActive")).toBool());
    // After "--seen", the same page is neither unseen nor active and notifies nothing.
    EXPECT_FALSE(states[2].value(QStringLiteral("AlertUnseen")).toBool());
    EXPECT_FALSE(states[2].value(QStringLiteral("AlertActive")).toBool());
    EXPECT_TRUE(states[2].value(QStringLiteral("notifications")).toArray().isEmpty());
    // The marker page clears both the alert path and the previous text.
    EXPECT_TRUE(states[3].value(QStringLiteral("AlertFilePath")).toString().isEmpty());
    EXPECT_TRUE(states[3].value(QStringLiteral("PreviousAlertText")).toString().isEmpty());
}

TEST(CliAlertTest, TestMailSendsAndPrintsTheLog)
{
    TestDataFolder data;
    SmtpTestServer server;
    ASSERT_TRUE(server.isRunning());
    // Points the mailer at the test server's port with authentication off.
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
    ASSERT_EQ(server.messages().size(), 1);
    // Like the settings dialog's test mail: the city list's current city.
    EXPECT_TRUE(server.messages().first().raw.contains("Subject: Weather Alert - Dallas,TX - "))
        << server.messages().first().raw.left(600).toStdString();

    // The expectations below pick Forecast1, the entry LastIdx names, rather than CIdx's entry.
    data.writeFile(QStringLiteral("weatherdata.ini"),
                   "[Forecasts]\r\nTotal=2\r\nLastIdx=1\r\nCIdx=0\r\n[Forecast0]\r\nCity=Tulsa, OK\r\n"
                   "[Forecast1]\r\nCity=Fresno, CA\r\n");
    // Kept to show that sending test mails leaves the city list file unchanged.
    const QByteArray before = data.readFile(QStringLiteral("weatherdata.ini"));
    CliOutput({QStringLiteral("test-mail"), QStringLiteral("--data"), data.path()}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    // "--city" overrides the list, and its value goes straight into the subject.
    CliOutput({QStringLiteral("test-mail"), QStringLiteral("--data"), data.path(), QStringLiteral("--city"),
               QStringLiteral("Elsewhere")},
              &exitCode);
    EXPECT_EQ(exitCode, 0);
    ASSERT_EQ(server.messages().size(), 3);
    EXPECT_TRUE(server.messages().at(1).raw.contains("Subject: Weather Alert - Fresno, CA - "));
    EXPECT_TRUE(server.messages().at(2).raw.contains("Subject: Weather Alert - Elsewhere - "));
    EXPECT_EQ(data.readFile(QStringLiteral("weatherdata.ini")), before) << "the city list is only read";

    // No server: an error and a non-zero exit.
    data.writeFile(QStringLiteral("settings.ini"),
                   "[Email]\r\nHostName=\r\nAuthenticate=0\r\nToAddress=me@example.com\r\n");
    const QByteArray failed =
        CliOutput({QStringLiteral("test-mail"), QStringLiteral("--data"), data.path()}, &exitCode);
    // An empty host name makes the send fail, and the tool exits with 1.
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(failed.startsWith("Alert Email Error: ")) << failed.toStdString();
}
