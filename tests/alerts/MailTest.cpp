/*
 * Drives TMailMessage and SendEmailAlert against SmtpTestServer, a local SMTP server process that
 * saves every message it accepts as raw mail plus JSON info. The Parts, PartTypes and PartData
 * helpers read the ordered MIME parts out of that info. TlsMailTest sets SSL_CERT_FILE to the
 * server's self-signed certificate for each test, so STARTTLS can verify; MailTest leaves the
 * environment alone. Other tests build MIME with buildMessage without connecting, or call the
 * static text helpers of TlogFile and EmailAlertText directly.
 */
#include "AlertTestSupport.h"
#include "SmtpTestServer.h"

#include "alerts/AlertText.h"
#include "alerts/EmailAlert.h"
#include "alerts/SecretSetting.h"
#include "alerts/TlogFile.h"
#include "alerts/TMailMessage.h"
#include "base/StatusLine.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTcpServer>

namespace {

// Sender on loopback with the test server's credentials. With authenticate false the send skips
// login. from carries a quoted display name, which later checks expect to be split from the
// address.
TOriginPart Origin(int port, bool authenticate = true)
{
    TOriginPart origin;
    origin.authenticate = authenticate;
    origin.from = QStringLiteral("\"Nimbora Alerts\" alerts@example.com");
    origin.userId = QString::fromLatin1(SmtpTestServer::User);
    origin.password = QString::fromLatin1(SmtpTestServer::Password);
    origin.host = QStringLiteral("127.0.0.1");
    origin.port = port;
    return origin;
}

// Two comma-separated recipients; the default body uses CRLF line breaks, as SMTP does.
TDestinationPart Destination(const QString& body = QStringLiteral("Line one\r\nLine two"))
{
    TDestinationPart destination;
    destination.to = QStringLiteral("one@example.com,two@example.com");
    destination.subject = QStringLiteral("Weather Alert - Tulsa, OK");
    destination.body = body;
    return destination;
}

// The server's info keeps a "parts" array of MIME parts in message order. Each part has a type,
// base64 data and, for attachments, a filename.
QJsonArray Parts(const SmtpTestServer::Mail& mail)
{
    return mail.info.value(QStringLiteral("parts")).toArray();
}

QStringList PartTypes(const SmtpTestServer::Mail& mail)
{
    QStringList types;
    for (const QJsonValue& part : Parts(mail))
        types << part.toObject().value(QStringLiteral("type")).toString();
    return types;
}

// Decodes the base64 "data" of the part at index, so tests compare the bytes as they were sent.
QByteArray PartData(const SmtpTestServer::Mail& mail, int index)
{
    return QByteArray::fromBase64(
        Parts(mail).at(index).toObject().value(QStringLiteral("data")).toString().toLatin1());
}

// A port nobody listens on.
int DeadPort()
{
    // Port 0 lets the system choose a free loopback port. The probe closes when it leaves scope,
    // so the returned port has no listener.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// data is the test's TestDataFolder, through which tests write attachment files and read the mail
// log.
class MailTest : public ::testing::Test
{
protected:
    TestDataFolder data;
};

class TlsMailTest : public MailTest
{
protected:
    // For the fixture's lifetime, ScopedEnv points SSL_CERT_FILE at the test certificate; its
    // destructor then restores the earlier value or unsets it.
    TlsMailTest() : trust("SSL_CERT_FILE", SmtpTestServer::TestCertificate().toLocal8Bit()) {}
    ScopedEnv trust;
};

} // namespace

TEST_F(TlsMailTest, LoginOverStartTlsDeliversThePlainMessage)
{
    // Config {true, QString()} starts the server with the test certificate and key and excludes no
    // login mechanism.
    SmtpTestServer server({true, QString()});
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    TMailMessage message(Destination(), Origin(server.port()));
    EXPECT_EQ(message.send(), TMailMessage::Result::Sent) << message.errorText.toStdString();
    EXPECT_TRUE(message.sent);

    const auto mails = server.messages();
    ASSERT_EQ(mails.size(), 1);
    const QJsonObject info = mails[0].info;
    EXPECT_EQ(info.value(QStringLiteral("login")).toString(), QString::fromLatin1(SmtpTestServer::User));
    EXPECT_TRUE(info.value(QStringLiteral("tls")).toBool());
    // The envelope sender keeps only the address part of origin.from.
    EXPECT_EQ(info.value(QStringLiteral("from")).toString(), QStringLiteral("alerts@example.com"));
    EXPECT_EQ(info.value(QStringLiteral("to")).toArray().size(), 2);
    EXPECT_EQ(info.value(QStringLiteral("subject")).toString(), QStringLiteral("Weather Alert - Tulsa, OK"));
    EXPECT_EQ(PartTypes(mails[0]), QStringList{QStringLiteral("text/plain")});
    // SMTP ends every message with a line break.
    EXPECT_EQ(PartData(mails[0], 0), QByteArray("Line one\r\nLine two\r\n"));
    // From is rebuilt as a quoted name followed by an address in angle brackets.
    EXPECT_TRUE(mails[0].raw.contains("X-Priority: 1\r\n"));
    EXPECT_TRUE(mails[0].raw.contains("From: \"Nimbora Alerts\" <alerts@example.com>\r\n"));
}

TEST_F(TlsMailTest, HtmlWithoutAttachmentsIsTextHtmlWithThemMultipart)
{
    SmtpTestServer server({true, QString()});
    ASSERT_TRUE(server.isRunning());
    // The lines starting with a dot must reach the server unchanged; PartData below compares them
    // byte for byte.
    const QString html = QStringLiteral("<html><b>Alert</b><br>.line with dot\r\n.</html>");
    TDestinationPart htmlMail = Destination(html);
    htmlMail.html = true;
    TMailMessage plain(htmlMail, Origin(server.port()));
    ASSERT_EQ(plain.send(), TMailMessage::Result::Sent) << plain.errorText.toStdString();

    // The explicit length of 20 keeps the NUL byte and the four bytes after it; without it, the
    // literal would end at the NUL.
    const QString attachment =
        data.writeFile(QStringLiteral("Temp/radar.png"), QByteArray("\x89PNG\r\n\x1a\n binary\0data", 20));
    TDestinationPart withFile = htmlMail;
    withFile.attachments = QStringList{attachment};
    TMailMessage multipart(withFile, Origin(server.port()));
    ASSERT_EQ(multipart.send(), TMailMessage::Result::Sent) << multipart.errorText.toStdString();

    const auto mails = server.messages();
    ASSERT_EQ(mails.size(), 2);
    EXPECT_EQ(PartTypes(mails[0]), QStringList{QStringLiteral("text/html")});
    EXPECT_EQ(PartData(mails[0], 0), html.toUtf8() + "\r\n");
    // With an attachment, a multipart/mixed holds a multipart/alternative with a plain and an HTML
    // part, followed by the file. Indexes 2, 3 and 4 below follow this order.
    EXPECT_EQ(PartTypes(mails[1]), (QStringList{"multipart/mixed", "multipart/alternative", "text/plain",
                                                "text/html", "image/png"}));
    // The plain alternative is the raw HTML after a notice line; the markup is not stripped.
    EXPECT_EQ(PartData(mails[1], 2), "This message is formatted as HTML.\r\n" + html.toUtf8());
    EXPECT_EQ(PartData(mails[1], 3), html.toUtf8());
    EXPECT_EQ(Parts(mails[1]).at(4).toObject().value(QStringLiteral("filename")).toString(),
              QStringLiteral("radar.png"));
    EXPECT_EQ(PartData(mails[1], 4), QByteArray("\x89PNG\r\n\x1a\n binary\0data", 20));
}

TEST_F(TlsMailTest, WrongPasswordIsAnErrorAndNothingIsSent)
{
    SmtpTestServer server({true, QString()});
    ASSERT_TRUE(server.isRunning());
    TOriginPart origin = Origin(server.port());
    origin.password = QStringLiteral("wrong");
    TMailMessage message(Destination(), origin);
    // A rejected login gives Error with a message, and the server stores nothing.
    EXPECT_EQ(message.send(), TMailMessage::Result::Error);
    EXPECT_FALSE(message.sent);
    EXPECT_FALSE(message.errorText.isEmpty());
    EXPECT_TRUE(server.messages().isEmpty());
}

TEST_F(TlsMailTest, WithoutLoginMechanismNothingIsSentAndNoErrorText)
{
    // Tried once with LOGIN excluded and once with LOGIN and PLAIN excluded. Both give NotSent
    // with empty errorText, so a missing LOGIN mechanism does not make the client use PLAIN.
    for (const QString& excluded : {QStringLiteral("LOGIN"), QStringLiteral("LOGIN,PLAIN")}) {
        SCOPED_TRACE(excluded.toStdString());
        SmtpTestServer server({true, excluded});
        ASSERT_TRUE(server.isRunning());
        TMailMessage message(Destination(), Origin(server.port()));
        EXPECT_EQ(message.send(), TMailMessage::Result::NotSent);
        EXPECT_TRUE(message.errorText.isEmpty()) << message.errorText.toStdString();
        EXPECT_TRUE(server.messages().isEmpty());
    }
}

TEST_F(MailTest, LoginIsNeverSentWithoutTls)
{
    // Without STARTTLS on offer, an authenticating client refuses to log in and names STARTTLS in
    // the error.
    SmtpTestServer server; // offers AUTH LOGIN in plain text
    ASSERT_TRUE(server.isRunning());
    TMailMessage message(Destination(), Origin(server.port()));
    EXPECT_EQ(message.send(), TMailMessage::Result::Error);
    EXPECT_TRUE(message.errorText.contains(QStringLiteral("STARTTLS"))) << message.errorText.toStdString();
    EXPECT_TRUE(server.messages().isEmpty());
}

TEST_F(MailTest, UntrustedCertificateIsRefused)
{
    // An empty value makes ScopedEnv unset the variable, so the self-signed server certificate is
    // not trusted and the send ends in Error.
    ScopedEnv untrusted("SSL_CERT_FILE", QByteArray());
    SmtpTestServer server({true, QString()});
    ASSERT_TRUE(server.isRunning());
    TMailMessage message(Destination(), Origin(server.port()));
    EXPECT_EQ(message.send(), TMailMessage::Result::Error);
    EXPECT_TRUE(server.messages().isEmpty());
}

TEST_F(MailTest, AnonymousMailGoesOutInPlainTextWhenNoTlsIsOffered)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.isRunning());
    // authenticate false: with no TLS offered the mail still goes out, and the info shows tls
    // false and no login.
    TMailMessage message(Destination(), Origin(server.port(), false));
    EXPECT_EQ(message.send(), TMailMessage::Result::Sent) << message.errorText.toStdString();
    const auto mails = server.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_FALSE(mails[0].info.value(QStringLiteral("tls")).toBool());
    EXPECT_TRUE(mails[0].info.value(QStringLiteral("login")).isNull());
}

TEST_F(MailTest, RefusalsBeforeConnecting)
{
    struct Case
    {
        const char* what;
        TOriginPart origin;
        TDestinationPart destination;
        TMailMessage::Result result;
    };
    // An empty user id with authentication on is NotSent, not Error, and the dead port shows that
    // no connection is needed to decide it.
    TOriginPart noUser = Origin(DeadPort());
    noUser.userId.clear();
    TOriginPart bigPort = Origin(70000);
    TDestinationPart badRecipient = Destination();
    // A CRLF followed by an SMTP command inside a recipient must be refused before connecting.
    badRecipient.to = QStringLiteral("one@example.com\r\nRCPT TO:<x@evil>");
    TDestinationPart noRecipient = Destination();
    // Only a separator and spaces, so no address remains.
    noRecipient.to = QStringLiteral(" , ");
    const Case cases[] = {
        {"empty user id", noUser, Destination(), TMailMessage::Result::NotSent},
        {"port above 65535", bigPort, Destination(), TMailMessage::Result::Error},
        {"dead server", Origin(DeadPort(), false), Destination(), TMailMessage::Result::Error},
        {"line break in a recipient", Origin(DeadPort(), false), badRecipient, TMailMessage::Result::Error},
        {"no recipient", Origin(DeadPort(), false), noRecipient, TMailMessage::Result::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMailMessage message(c.destination, c.origin);
        EXPECT_EQ(message.send(), c.result) << message.errorText.toStdString();
        EXPECT_FALSE(message.sent);
        // errorText is empty exactly in the NotSent case; every Error carries a message.
        EXPECT_EQ(message.errorText.isEmpty(), c.result == TMailMessage::Result::NotSent);
    }
}

TEST(MailMessageTest, HeadersCannotBeInjectedAndNamesAreEncoded)
{
    TDestinationPart destination = Destination();
    // The CRLF in the subject is turned into a space (see the Subject check), so no Bcc header
    // line can start.
    destination.subject = QStringLiteral("Alert\r\nBcc: victim@example.com");
    TOriginPart origin = Origin(25);
    // A non-ASCII name with escaped quotes is sent as a UTF-8 base64 encoded word.
    origin.from = QStringLiteral("\"Météo \\\"Nimbora\\\"\" alerts@example.com");
    QString error;
    // buildMessage only assembles the MIME text, so port 25 is never contacted.
    const QByteArray mime = TMailMessage(destination, origin).buildMessage(&error);
    EXPECT_TRUE(mime.contains("Subject: Alert Bcc: victim@example.com\r\n"));
    EXPECT_FALSE(mime.contains("\r\nBcc:"));
    EXPECT_TRUE(mime.contains("From: =?UTF-8?B?"));
    // AddressOf accepts both a quoted name before the address and a name with the address in angle
    // brackets; NameOf drops the quotes.
    EXPECT_EQ(TMailMessage::AddressOf(QStringLiteral("\"Name\" a@b.c")), QStringLiteral("a@b.c"));
    EXPECT_EQ(TMailMessage::AddressOf(QStringLiteral("Name <a@b.c>")), QStringLiteral("a@b.c"));
    EXPECT_EQ(TMailMessage::NameOf(QStringLiteral("\"Nimbora Alerts\" a@b.c")),
              QStringLiteral("Nimbora Alerts"));
}

// A statement whose link crosses the 76-column limit of quoted-printable text: the dot after the
// soft line break began the next line unencoded, where a server that does not unstuff dots would
// take it for the end of the message or drop it.
TEST(MailMessageTest, DotAfterASoftLineBreakIsEncoded)
{
    // The page is decoded, cleaned and joined into alert text the way alert mail bodies are made.
    QFile page(TestDataPath(QStringLiteral("alerts/tulsa-ok-statement-dot-at-line-wrap.html")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString alertText =
        AlertText::JoinLines(AlertText::CleanAlertLines(AlertText::Decode(page.readAll())));
    EmailSettings settings;
    settings.FromAddress = QStringLiteral("alerts@example.com");
    settings.ToAddress = QStringLiteral("me@example.com");
    QString error;
    const QByteArray mime =
        AlertMailMessage(false, settings, alertText, QStringLiteral("Tulsa, OK")).buildMessage(&error);
    ASSERT_FALSE(mime.isEmpty()) << error.toStdString();
    // The body starts after the first blank line; the +4 skips the CRLF CRLF pair.
    const QByteArray body = mime.mid(mime.indexOf("\r\n\r\n") + 4);
    // A soft line break ends with "=", and the dot that would start the next line is sent as =2E.
    EXPECT_TRUE(body.contains("=\r\n=2Eweather.gov")) << body.toStdString();
    // Splitting on LF gives every body line, each still ending in CR; none may start with a dot.
    for (const QByteArray& line : body.split('\n'))
        EXPECT_FALSE(line.startsWith('.')) << line.toStdString();
}

TEST(MailLogTest, LineFormat)
{
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    // A line is a two-digit date and time, a direction marker and the text, ending in CRLF. A CRLF
    // pair in the text shows as <EOL>, so "250 OK\r\n" becomes "250 OK<EOL>".
    EXPECT_EQ(TlogFile::FormatLine("<<", "250 OK\r\n", when),
              QByteArray("26/03/04 05:06:07 << 250 OK<EOL>\r\n"));
    // A lone CR or LF shows as <CR> or <LF>, so the log line stays on one line.
    EXPECT_EQ(TlogFile::FormatLine("**", "a\rb\nc", when),
              QByteArray("26/03/04 05:06:07 ** a<CR>b<LF>c\r\n"));
}

namespace {

EmailSettings TestSettings(int port)
{
    EmailSettings s;
    s.HostName = QStringLiteral("127.0.0.1");
    s.Port = QString::number(port);
    s.FromAddress = QStringLiteral("alerts@example.com");
    s.UserId = QString::fromLatin1(SmtpTestServer::User);
    s.Password = QString::fromLatin1(SmtpTestServer::Password);
    // Semicolons, commas and a space are mixed; the three addresses must come out as three
    // recipients.
    s.ToAddress = QStringLiteral("one@example.com; two@example.com,three@example.com");
    return s;
}

} // namespace

TEST_F(TlsMailTest, TestSendWritesTheMailLogWithoutCredentials)
{
    SmtpTestServer server({true, QString()});
    ASSERT_TRUE(server.isRunning());
    // A leftover log line: the test send rewrites the log rather than appending to it.
    data.writeFile(QStringLiteral("Temp/mailit.log"), "old line of an earlier test\r\n");

    const MailOutcome outcome =
        SendEmailAlert(true, TestSettings(server.port()), QString(), QStringLiteral("Tulsa, OK"));
    EXPECT_EQ(outcome.result, MailOutcome::Sent) << outcome.errorText.toStdString();
    EXPECT_EQ(StatusLine::Last(), QStringLiteral("Alert Email: Sent OK!"));
    EXPECT_EQ(outcome.boxTitle, QStringLiteral("Test Message OK!"));
    EXPECT_EQ(outcome.boxText, QStringLiteral("Message Sent OK!"));

    const QByteArray log = data.readFile(QStringLiteral("Temp/mailit.log"));
    EXPECT_FALSE(log.contains("old line"));
    // Every line holds a timestamp, a <<, >> or ** marker and text without CR or LF. The CR is
    // chopped first, because the split on LF leaves it on each line.
    const QRegularExpression line(
        QStringLiteral("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d (<<|>>|\\*\\*) [^\\r\\n]*$"));
    const QList<QByteArray> lines = log.split('\n');
    // More than ten lines show that a whole SMTP exchange was logged, not a single entry.
    ASSERT_GT(lines.size(), 10);
    for (const QByteArray& l : lines) {
        if (l.isEmpty())
            continue;
        ASSERT_TRUE(l.endsWith('\r')) << l.toStdString();
        EXPECT_TRUE(line.match(QString::fromUtf8(l.chopped(1))).hasMatch()) << l.toStdString();
    }
    EXPECT_TRUE(log.contains(">> AUTH LOGIN<EOL>"));
    EXPECT_TRUE(log.contains("<< 235"));
    EXPECT_TRUE(log.contains(">> STARTTLS<EOL>"));
    EXPECT_TRUE(log.contains("This is a Test Message sent from Nimbora Alerts, it worked!"));
    // Neither the password nor the base64 forms that AUTH LOGIN sends for the user and password
    // may appear in the log.
    EXPECT_FALSE(log.contains(SmtpTestServer::Password));
    EXPECT_FALSE(log.contains(QByteArray(SmtpTestServer::Password).toBase64()));
    EXPECT_FALSE(log.contains(QByteArray(SmtpTestServer::User).toBase64()));

    const auto mails = server.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].info.value(QStringLiteral("to")).toArray().size(), 3);
    // The To header joins the three recipients with a comma and a space.
    EXPECT_TRUE(mails[0].raw.contains("To: one@example.com, two@example.com, three@example.com\r\n"));

    // An alert mail keeps no log.
    QFile::remove(data.path() + QStringLiteral("Temp/mailit.log"));
    EXPECT_EQ(SendEmailAlert(false, TestSettings(server.port()), QStringLiteral("ALERT\r\n"),
                             QStringLiteral("Tulsa, OK"))
                  .result,
              MailOutcome::Sent);
    EXPECT_FALSE(QFile::exists(data.path() + QStringLiteral("Temp/mailit.log")));
}

TEST_F(MailTest, OutcomesOfFailures)
{
    // A dead port makes connecting fail. The outcome is Error, with prefixed status and box texts,
    // and the status line shows the same text.
    EmailSettings settings = TestSettings(DeadPort());
    MailOutcome outcome = SendEmailAlert(true, settings, QString(), QStringLiteral("Tulsa, OK"));
    EXPECT_EQ(outcome.result, MailOutcome::Error);
    EXPECT_TRUE(outcome.statusText.startsWith(QStringLiteral("Alert Email Error: ")));
    EXPECT_TRUE(outcome.boxText.startsWith(
        QStringLiteral("An error occurred attempting to send your e-mail. The error was : ")));
    EXPECT_EQ(StatusLine::Last(), outcome.statusText);

    // As with the empty user id in RefusalsBeforeConnecting, nothing is sent and there is no
    // error, so the outcome is Failed and the box text is empty.
    settings.UserId.clear();
    outcome = SendEmailAlert(true, settings, QString(), QStringLiteral("Tulsa, OK"));
    EXPECT_EQ(outcome.result, MailOutcome::Failed);
    EXPECT_EQ(outcome.statusText, QStringLiteral("Alert Email: Failed to Send!"));
    EXPECT_EQ(outcome.boxTitle, QStringLiteral("Message Failed!"));
    EXPECT_TRUE(outcome.boxText.isEmpty());
}

TEST(EmailAlertTextTest, SubjectRules)
{
    const QDateTime when = QDateTime::currentDateTime();
    const QString city = QStringLiteral("Tulsa, OK");
    const QString standard = EmailAlertText::StandardSubject(city, when);
    // The standard subject is the prefix, the city, a dash and DateTimeText.
    EXPECT_EQ(standard, QStringLiteral("Weather Alert - Tulsa, OK - ") + EmailAlertText::DateTimeText(when));

    EmailSettings s;
    // Default settings give the standard subject.
    EXPECT_EQ(EmailAlertText::Subject(false, s, city, when), standard);
    s.UseDefSubject = false;
    // UseDefSubject false alone still gives the standard subject while no subject is stored.
    EXPECT_EQ(EmailAlertText::Subject(false, s, city, when), standard); // key missing
    s.EmailSubjectStored = true;
    // Once EmailSubjectStored is set, a stored empty subject is used as it is, giving an empty
    // subject.
    EXPECT_EQ(EmailAlertText::Subject(false, s, city, when), QString()); // stored empty
    s.EmailSubject = QStringLiteral("Storm at ");
    EXPECT_EQ(EmailAlertText::Subject(false, s, city, when), QStringLiteral("Storm at "));
    // With the first argument true, the city, a dash and the date and time follow the custom
    // subject; with false it is used unchanged.
    EXPECT_EQ(EmailAlertText::Subject(true, s, city, when),
              QStringLiteral("Storm at Tulsa, OK - ") + EmailAlertText::DateTimeText(when));
}

TEST(EmailAlertTextTest, BodiesAndFields)
{
    const QDateTime when = QDateTime::currentDateTime();
    const QString header = QStringLiteral("Weather Alert - Tulsa - ") + EmailAlertText::DateTimeText(when);
    // Plain body: header, blank line, the alert lines, 50 underscores, the header again and the
    // powered-by line, joined by CRLF.
    const QStringList plain =
        EmailAlertText::Body(false, false, QStringLiteral("A\r\nB"), QStringLiteral("Tulsa"), when)
            .split(QStringLiteral("\r\n"));
    EXPECT_EQ(plain.mid(0, 4), (QStringList{header, QString(), "A", "B"}));
    EXPECT_EQ(plain.at(4), QString(50, u'_'));
    EXPECT_EQ(plain.at(5), header);
    EXPECT_TRUE(plain.at(6).startsWith(QStringLiteral("Powered by: Nimbora v")));

    // HTML body for the test message: bold header followed by two breaks, the test line, a "-- "
    // separator, and a closing html tag at the end.
    const QStringList html = EmailAlertText::Body(true, true, QString(), QStringLiteral("Tulsa"), when)
                                 .split(QStringLiteral("\r\n"));
    EXPECT_EQ(html.at(0), QStringLiteral("<html><b>") + header + QStringLiteral("</b><br><br>"));
    EXPECT_EQ(html.at(1), QStringLiteral("This is a Test Message sent from Nimbora Alerts, it worked!"));
    EXPECT_EQ(html.at(2), QStringLiteral("-- <br>"));
    EXPECT_EQ(html.last(), QStringLiteral("</html>"));

    // Semicolons between recipients become commas.
    EXPECT_EQ(EmailAlertText::Recipients(QStringLiteral("a@x;b@x,c@x")), QStringLiteral("a@x,b@x,c@x"));
    EXPECT_EQ(EmailAlertText::PortNumber(QStringLiteral("2525")), 2525);
    // A port that is not a whole number, or an empty one, falls back to 587.
    EXPECT_EQ(EmailAlertText::PortNumber(QStringLiteral("25x")), 587);
    EXPECT_EQ(EmailAlertText::PortNumber(QString()), 587);
}

TEST_F(TlsMailTest, AlertMarkupIsTextAndTheSettingAloneChoosesHtml)
{
    SmtpTestServer server({true, QString()});
    ASSERT_TRUE(server.isRunning()) << server.startError().toStdString();
    // A hazard page can hold any markup; in the mail it is text.
    const QString alert =
        QStringLiteral("<html><script>steal()</script>\r\n<a href=\"http://evil.test\">Go</a> & run");
    // With UseHtml off the body is text/plain and keeps the markup verbatim. With it on, the body
    // is text/html with every markup character escaped and the CRLF turned into <br>.
    const struct
    {
        bool useHtml;
        const char* type;
        const char* contains;
    } cases[] = {
        {false, "text/plain", "<html><script>steal()</script>\r\n<a href=\"http://evil.test\">Go</a> & run"},
        {true, "text/html",
         "&lt;html&gt;&lt;script&gt;steal()&lt;/script&gt;<br>&lt;a "
         "href=&quot;http://evil.test&quot;&gt;Go&lt;/a&gt; "
         "&amp; run"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.useHtml ? "UseHtml=1" : "UseHtml=0");
        EmailSettings settings;
        settings.HostName = QStringLiteral("127.0.0.1");
        settings.Port = QString::number(server.port());
        settings.FromAddress = QStringLiteral("alerts@example.com");
        settings.UserId = QString::fromLatin1(SmtpTestServer::User);
        settings.Password = QString::fromLatin1(SmtpTestServer::Password);
        settings.ToAddress = QStringLiteral("me@example.com");
        settings.UseHtml = c.useHtml;
        // The city also carries markup; in the HTML case it must appear escaped.
        const MailOutcome outcome = SendEmailAlert(false, settings, alert, QStringLiteral("Tulsa <b>OK</b>"));
        ASSERT_TRUE(outcome.errorText.isEmpty()) << outcome.errorText.toStdString();
        // The server keeps mails from both loop rounds, so mails.last() is the one just sent.
        const auto mails = server.messages();
        ASSERT_FALSE(mails.isEmpty());
        EXPECT_EQ(PartTypes(mails.last()), QStringList{QString::fromLatin1(c.type)});
        const QByteArray body = PartData(mails.last(), 0);
        EXPECT_TRUE(body.contains(c.contains)) << body.toStdString();
        if (c.useHtml) {
            EXPECT_TRUE(body.contains("Tulsa &lt;b&gt;OK&lt;/b&gt;")) << body.toStdString();
        }
    }
}
