/*
 * Checks the Email page's "Send" button against a local SMTP server that runs with TLS and whose
 * own certificate is handed to the TLS layer through SSL_CERT_FILE. The page is filled with the
 * server's address, its run-time port and the test user's credentials, and the button is clicked
 * while an OK answer waits for the message box. The test then checks four things: the server
 * logged exactly one mail from that user with the fixed test text, the dialog's status list shows
 * the 235 reply, the password is absent from that list, and nothing reached the secret store.
 */
#include "alerts/SmtpTestServer.h"
#include "settings_dialog/DialogTestSupport.h"

#include "settings_dialog/TSettingsFrm.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

// "Send" on the Email page sends the test message with the page's values as they stand (not yet
// saved) to a real SMTP server, and lists the conversation.
TEST(SettingsMailTest, SendMailsThePageValuesAndListsTheConversation)
{
    DialogEnvironment env;
    // The server's certificate file is named through SSL_CERT_FILE so that certificate checking
    // can accept the TLS server at 127.0.0.1.
    ScopedEnv trust("SSL_CERT_FILE", SmtpTestServer::TestCertificate().toLocal8Bit());
    SmtpTestServer server({.tls = true, .excludeMechanisms = QString()});
    // startError tells why the server did not start, so a failure here points at the environment
    // rather than at the dialog.
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();

    RecordingTargets targets;
    TSettingsFrm dialog(&targets);
    dialog.ShowSettings();
    dialog.show();
    const auto set = [&](const char* id, const QString& text) {
        dialog.control<QLineEdit>(QLatin1String(id))->setText(text);
    };
    set("Email/HostName", QStringLiteral("127.0.0.1"));
    // The port is whatever the test server got when it started, so it is read from the server and
    // not fixed.
    dialog.control<QSpinBox>(QStringLiteral("Email/Port"))->setValue(server.port());
    set("Email/UserId", QString::fromLatin1(SmtpTestServer::User));
    set("Email/FromAddress", QStringLiteral("alerts@example.com"));
    set("Email/ToAddress", QStringLiteral("one@example.com;two@example.com"));
    auto* password = dialog.control<QLineEdit>(QStringLiteral("Email/Password"));
    // The password field takes focus and gets key events through TypeText, where the other fields
    // get setText.
    password->setFocus();
    TypeText(password, QString::fromLatin1(SmtpTestServer::Password));

    {
        // BoxAnswer answers the message box that the click opens with Ok and keeps its text for
        // the check below; its scope ends before the server is read.
        BoxAnswer answer(QMessageBox::Ok);
        dialog.control<QPushButton>(QStringLiteral("SendTestMail"))->click();
        EXPECT_EQ(answer.text(), QStringLiteral("Message Sent OK!"));
    }
    const auto mails = server.messages();
    // Exactly one message: a second one would mean the click sent twice.
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].info.value(QStringLiteral("login")).toString(),
              QString::fromLatin1(SmtpTestServer::User));
    EXPECT_TRUE(mails[0].raw.contains("This is a Test Message sent from Nimbora Alerts, it worked!"));

    QStringList lines;
    for (int i = 0; i < dialog.mailStatus()->count(); ++i)
        lines << dialog.mailStatus()->item(i)->text();
    const QString all = lines.join(u'\n');
    // 235 is the SMTP reply to a successful login, so its line in the list shows that
    // authentication happened.
    EXPECT_TRUE(all.contains(QStringLiteral("<< 235"))) << all.toStdString();
    // The password typed above must not appear anywhere in the listed conversation.
    EXPECT_FALSE(all.contains(QString::fromLatin1(SmtpTestServer::Password)));
    // Nothing was saved by sending.
    EXPECT_TRUE(env.secrets.values.isEmpty());
    dialog.CloseSettings();
}
