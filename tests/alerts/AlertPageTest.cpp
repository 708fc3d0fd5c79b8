/*
 * Tests the Alerts page commands and the mail hand-off on their own, then one alert mail end to
 * end. AlertPageCommands and AlertText build the mail subject and body and copy, save and print
 * the shown document. MailClient turns name and value pairs into xdg-email arguments and runs the
 * program, checked here with a recording script placed first on PATH. TAlertTextFrm edits
 * NoAlerts.txt, and the last test runs AlertProcessor against SmtpTestServer. Each test that
 * touches files works in its own TestDataFolder.
 */
#include "AlertTestSupport.h"
#include "SmtpTestServer.h"

#include "alerts/AlertPageCommands.h"
#include "alerts/AlertProcessor.h"
#include "alerts/AlertSuppression.h"
#include "alerts/AlertText.h"
#include "alerts/MailClient.h"
#include "alerts/SecretSetting.h"
#include "alerts/TAlertTextFrm.h"
#include "base/AppGlobals.h"
#include "support/TestDataFolder.h"
#include "weather/NOAAWeather.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

TEST(AlertPageCommandsTest, EmailAlertHandOffSubjectAndBody)
{
    // An empty alert text yields no values, so nothing is handed to the mail program.
    EXPECT_TRUE(AlertPageCommands::EmailAlertValues(QStringLiteral("Tulsa"), QStringLiteral("now"), QString())
                    .isEmpty());
    const auto values = AlertPageCommands::EmailAlertValues(
        QStringLiteral("Tulsa"), QStringLiteral("11/09/2020 3:00 PM"), QStringLiteral("A\r\nB\rC\nD\r\n"));
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values[0], qMakePair(QStringLiteral("subject"),
                                   QStringLiteral("Weather Alert - Tulsa - 11/09/2020 3:00 PM")));
    // Each line end in the alert, whether "\r\n", "\r" or "\n", becomes "\r\n". So
    // "A\r\nB\rC\nD\r\n" turns into "A\r\nB\r\nC\r\nD\r\n", followed by a blank line and the
    // signature.
    EXPECT_EQ(values[1].second, QStringLiteral("Weather Alert - Tulsa - 11/09/2020 3:00 PM\r\n\r\n"
                                               "A\r\nB\r\nC\r\nD\r\n\r\n--\r\nCreated by ") +
                                    QChar(0x2022) + QStringLiteral(" Nimbora v") + AppGlobals::VersionText() +
                                    QStringLiteral("\r\nGet it at ") + AlertText::ProductWebSite());
}

// The mail program shows the body as plain text: a city name or alert text holding markup is
// handed over as it stands, and no markup of ours is added around it.
TEST(AlertPageCommandsTest, EmailAlertBodyCarriesMarkupAsText)
{
    const QString city = QStringLiteral("<img src=\"file:///etc/passwd\">Evil<b>x</b>");
    const QString alert = QStringLiteral("<script>alert(1)</script> & <a href=\"http://x.test\">here</a>");
    const QString body = AlertText::EmailAlertBody(city, QStringLiteral("now"), alert);
    // The city's markup appears verbatim in the first line.
    EXPECT_TRUE(body.startsWith(QStringLiteral("Weather Alert - ") + city + QStringLiteral(" - now\r\n")));
    EXPECT_TRUE(body.contains(QStringLiteral("\r\n") + alert + QStringLiteral("\r\n")));
    EXPECT_FALSE(body.contains(QStringLiteral("<br>")));
    EXPECT_FALSE(body.contains(QStringLiteral("<i>")));
}

TEST(AlertPageCommandsTest, CopySaveAndPrint)
{
    TestDataFolder data;
    EXPECT_EQ(AlertPageCommands::CopyToClipboard(QStringLiteral("ALERT TEXT")),
              QStringLiteral("Copied to Clipboard.."));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ALERT TEXT"));

    // SaveDefaultFile names this Temp alert file, by the full path that writeFile returned.
    const QString shown = data.writeFile(QStringLiteral("Temp/alert.txt"), "WINTER STORM WARNING\r\n");
    EXPECT_EQ(AlertPageCommands::SaveDefaultFile(), shown);
    QString error;
    const QString target = data.path() + QStringLiteral("saved.txt");
    EXPECT_TRUE(AlertPageCommands::SaveShownDocument(shown, target, &error));
    EXPECT_EQ(data.readFile(QStringLiteral("saved.txt")), QByteArray("WINTER STORM WARNING\r\n"));
    // Saving the shown file onto itself succeeds and leaves its bytes unchanged.
    EXPECT_TRUE(AlertPageCommands::SaveShownDocument(shown, shown, &error)); // onto itself: kept
    EXPECT_EQ(data.readFile(QStringLiteral("Temp/alert.txt")), QByteArray("WINTER STORM WARNING\r\n"));
    // A missing source fails and fills error.
    EXPECT_FALSE(
        AlertPageCommands::SaveShownDocument(data.path() + QStringLiteral("missing.txt"), target, &error));
    EXPECT_FALSE(error.isEmpty());

    const QString pdf = data.path() + QStringLiteral("alert.pdf");
    {
        QPdfWriter writer(pdf);
        EXPECT_TRUE(AlertPageCommands::PrintShownDocument(shown, &writer));
    }
    EXPECT_TRUE(data.readFile(QStringLiteral("alert.pdf")).startsWith("%PDF"));
}

TEST(AlertPageCommandsTest, PrintNeedsADocumentOnShow)
{
    TestDataFolder data;
    data.writeFile(QStringLiteral("Temp/alert.txt"), "WINTER STORM WARNING\r\n");
    data.writeFile(QStringLiteral("Html/noalerts.html"), "<html><body>No alerts</body></html>");
    struct Row
    {
        const char* name;
        QString shown;
        bool printable;
    };
    // Only an existing file is printable. An empty path, a missing file and a folder are refused;
    // text and HTML are accepted.
    const Row rows[] = {
        {.name = "blank page (no local file)", .shown = QString(), .printable = false},
        {.name = "alert file gone", .shown = data.path() + "Temp/missing.txt", .printable = false},
        {.name = "a folder", .shown = data.path() + "Temp", .printable = false},
        {.name = "the alert text", .shown = data.path() + "Temp/alert.txt", .printable = true},
        {.name = "the no-alerts page", .shown = data.path() + "Html/noalerts.html", .printable = true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(AlertPageCommands::HasPrintableDocument(row.shown), row.printable) << row.name;
}

TEST(MailClientTest, ArgumentsAndFriendText)
{
    const MailClient::Values values = {
        {QStringLiteral("subject"), QStringLiteral("S")},
        {QStringLiteral("body"), QStringLiteral("B")},
        {QStringLiteral("attachment0"), QStringLiteral("/tmp/a.png")},
        {QStringLiteral("attachment1"), QStringLiteral("/tmp/b.png")},
        {QStringLiteral("attachment3"), QStringLiteral("/tmp/not-numbered-on.png")},
        {QStringLiteral("to"), QStringLiteral("friend@example.com")}};
    // "--utf8" leads, and the recipient comes last after every option. Attachments are passed only
    // while their numbers run on from 0, so attachment3 is dropped after attachment1.
    EXPECT_EQ(MailClient::Arguments(values),
              (QStringList{"--utf8", "--subject", "S", "--body", "B", "--attach", "/tmp/a.png", "--attach",
                           "/tmp/b.png", "friend@example.com"}));
    QString error;
    // A recipient starting with "--" would read as an option. It yields no arguments and an error
    // text instead.
    EXPECT_TRUE(MailClient::Arguments({{QStringLiteral("to"), QStringLiteral("--help")}}, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());

    const auto friendValues = MailClient::SendToFriendValues();
    EXPECT_EQ(friendValues[0].second, QStringLiteral("Thought this program might interest you!"));
    EXPECT_TRUE(friendValues[1].second.startsWith(
        QStringLiteral("Hello,\r\n\r\nI thought this Weather program might interest you!\r\n\r\nNimbora v")));
    // The mail program makes its own line ends: the body goes over with plain "\n", so the
    // friend's mail has no empty line after every line.
    const QStringList friendArgs = MailClient::Arguments(friendValues);
    const QString body = friendArgs.at(friendArgs.indexOf(QStringLiteral("--body")) + 1);
    EXPECT_FALSE(body.contains(u'\r'));
    EXPECT_TRUE(
        body.startsWith(QStringLiteral("Hello,\n\nI thought this Weather program might interest you!\n\n")));
    // Each of "\r\n", "\r" and "\n" becomes a single "\n".
    EXPECT_EQ(MailClient::Arguments({{QStringLiteral("body"), QStringLiteral("A\r\nB\rC\nD")}}),
              (QStringList{"--utf8", "--body", "A\nB\nC\nD"}));
}

TEST(MailClientTest, HandsTheMessageToXdgEmail)
{
    // A stand-in xdg-email first on PATH records its arguments, one per line.
    QTemporaryDir bin;
    // The script writes a ".part" file and then renames it, so waiting for the record never sees a
    // half-written file.
    const QString record = bin.filePath(QStringLiteral("args.txt"));
    QFile script(bin.filePath(QStringLiteral("xdg-email")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral(
                     "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > %1.part\nmv %1.part %1\n")
                     .arg(record)
                     .toUtf8());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Puts the folder first on PATH for this scope, so the script is found before any real
    // xdg-email.
    ScopedEnv path("PATH", bin.path().toLocal8Bit() + ':' + qgetenv("PATH"));

    // The subject holds shell syntax, and the record shows it arrives as one plain argument. The
    // record is awaited because the script may finish after Send returns.
    EXPECT_EQ(MailClient::Send({{QStringLiteral("subject"), QStringLiteral("Radar; rm -rf ~")}}), 0);
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(record); }, 5000));
    QFile out(record);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), QByteArray("--utf8\n--subject\nRadar; rm -rf ~\n"));
}

TEST(AlertTextFrmTest, LoadsOnShowAndSavesOnClose)
{
    TestDataFolder data;
    data.writeFile(QStringLiteral("NoAlerts.txt"), "Wind Advisory\r\nFrost\r\n");
    TAlertTextFrm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Alerts Configuration"));
    QStringList labels;
    for (const QLabel* label : form.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral(" YOU WILL BE CANCELLING ALERTS WITH YOUR ENTRIES HERE!! ")));
    EXPECT_TRUE(
        labels.contains(QStringLiteral("Enter text one line at a time - Each line is treated separately")));
    EXPECT_TRUE(labels.contains(QStringLiteral("If text is detected Alert will NOT be triggered!")));
    EXPECT_EQ(form.memo()->lineWrapMode(), QPlainTextEdit::NoWrap);

    // Text in the memo before show is replaced by the file's lines.
    form.memo()->setPlainText(QStringLiteral("left over"));
    form.show();
    // The file's "\r\n" line ends become "\n", with no empty last line.
    EXPECT_EQ(form.memo()->toPlainText(), QStringLiteral("Wind Advisory\nFrost"));
    form.memo()->appendPlainText(QStringLiteral("Heat Advisory"));
    // Closing writes every memo line back with "\r\n", including the added one. NoAlertsList::Load
    // reads the same three lines back.
    form.closeButton()->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(data.readFile(QStringLiteral("NoAlerts.txt")),
              QByteArray("Wind Advisory\r\nFrost\r\nHeat Advisory\r\n"));
    EXPECT_EQ(NoAlertsList::Load(), (QStringList{"Wind Advisory", "Frost", "Heat Advisory"}));
}

TEST(AlertMailEndToEnd, NewAlertIsMailedOnceOverTheRealServer)
{
    TestDataFolder data;
    // The test certificate is trusted through SSL_CERT_FILE for the rest of the test.
    ScopedEnv trust("SSL_CERT_FILE", SmtpTestServer::TestCertificate().toLocal8Bit());
    SmtpTestServer server({true, QString()});
    ASSERT_TRUE(server.isRunning());
    // Two addresses separated by ";" become two recipients.
    WriteSettings({QStringLiteral("Alerts/AlertMail=1"), QStringLiteral("Email/HostName=127.0.0.1"),
                   QStringLiteral("Email/Port=%1").arg(server.port()),
                   QStringLiteral("Email/FromAddress=alerts@example.com"),
                   QStringLiteral("Email/UserId=") + QString::fromLatin1(SmtpTestServer::User),
                   QStringLiteral("Email/ToAddress=me@example.com;you@example.com"),
                   QStringLiteral("Email/UseHtml=1")});
    // The password is stored through SecretSetting rather than in the settings lines above.
    SecretSetting::Write(QStringLiteral("Email"), QStringLiteral("Password"),
                         QString::fromLatin1(SmtpTestServer::Password));

    AlertProcessor alerts;
    RecordingAlertView view;
    RecordingSound sound;
    alerts.setView(&view);
    alerts.setSound(&sound);
    TNOAAWeather weather;
    const QByteArray page = HazardPage(ProductLines(6));
    // The same page is processed twice with a fresh weather record, yet the server gets one mail,
    // so an alert already sent is not mailed again.
    alerts.processAlertText(page, weather, QStringLiteral("Tulsa, OK"));
    weather = TNOAAWeather();
    alerts.processAlertText(page, weather, QStringLiteral("Tulsa, OK"));

    const auto mails = server.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].info.value(QStringLiteral("to")).toArray().size(), 2);
    EXPECT_TRUE(mails[0]
                    .info.value(QStringLiteral("subject"))
                    .toString()
                    .startsWith(QStringLiteral("Weather Alert - Tulsa, OK - ")));
    // With UseHtml set, the message has a single text/html part, kept base64-encoded in the
    // server's record.
    const QJsonArray parts = mails[0].info.value(QStringLiteral("parts")).toArray();
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(parts[0].toObject().value(QStringLiteral("type")).toString(), QStringLiteral("text/html"));
    const QByteArray html =
        QByteArray::fromBase64(parts[0].toObject().value(QStringLiteral("data")).toString().toLatin1());
    EXPECT_TRUE(html.contains("WINTER STORM WARNING IN EFFECT<br>")) << html.toStdString();
    // An alert mail writes no mail log.
    EXPECT_FALSE(QFile::exists(data.path() + QStringLiteral("Temp/mailit.log")));
}
