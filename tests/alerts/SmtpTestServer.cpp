/*
 * Runs an SMTP server script under /usr/bin/python3 as a child process and reads back what it
 * received. The constructor passes the script an output folder, the test credentials and, when
 * asked, the shared certificate and key and the login mechanisms to exclude. It then takes the
 * first line the script prints as the port. A port of 0 or less, or a start failure, leaves an
 * error text. messages() collects the numbered raw and JSON files the script wrote, and ScopedEnv
 * sets or unsets an environment variable and restores it when it goes.
 */
#include "SmtpTestServer.h"

#include "support/TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {

QString certificateFolder()
{
    // Static, so the key and certificate are made at most once per process and shared by every
    // server, TestCertificate and TestKey; the temporary folder is removed at exit.
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        QProcess openssl;
        openssl.start(
            QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
             QStringLiteral("-nodes"), QStringLiteral("-keyout"), dir.filePath(QStringLiteral("key.pem")),
             QStringLiteral("-out"), dir.filePath(QStringLiteral("cert.pem")), QStringLiteral("-days"),
             QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
             QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
        openssl.waitForFinished(30000);
    }
    return dir.path();
}

} // namespace

QString SmtpTestServer::TestCertificate()
{
    return certificateFolder() + QStringLiteral("/cert.pem");
}

QString SmtpTestServer::TestKey()
{
    return certificateFolder() + QStringLiteral("/key.pem");
}

SmtpTestServer::SmtpTestServer(const Config& config)
{
    QStringList args = {TestDataPath(QStringLiteral("../alerts/smtp_test_server.py")),
                        QStringLiteral("--out"),
                        m_out.path(),
                        QStringLiteral("--user"),
                        QString::fromLatin1(User),
                        QStringLiteral("--password"),
                        QString::fromLatin1(Password)};
    // Without TLS, no certificate is passed, so the server offers no STARTTLS.
    if (config.tls)
        args << QStringLiteral("--cert") << TestCertificate() << QStringLiteral("--key") << TestKey();
    if (!config.excludeMechanisms.isEmpty())
        args << QStringLiteral("--exclude") << config.excludeMechanisms;
    // Debian's aiosmtpd belongs to the system interpreter.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return;
    }
    // Waits until a whole line is ready or the process stops running; the first line is the
    // listening port.
    while (!m_process.canReadLine() && m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(10000);
    // toInt gives 0 for text that is not a number, so a missing port line ends with m_port at 0 or
    // less and the standard error output as the error.
    m_port = m_process.readLine().trimmed().toInt();
    if (m_port <= 0)
        m_error = QString::fromUtf8(m_process.readAllStandardError());
}

SmtpTestServer::~SmtpTestServer()
{
    // Closing stdin is followed by up to 3 s of waiting; a server that is still running is killed
    // and waited for again.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QList<SmtpTestServer::Mail> SmtpTestServer::messages() const
{
    QList<Mail> mails;
    // Files are numbered from 1, and the list stops at the first number where either file cannot
    // be opened.
    for (int i = 1;; ++i) {
        QFile raw(m_out.filePath(QStringLiteral("msg-%1.eml").arg(i)));
        QFile info(m_out.filePath(QStringLiteral("msg-%1.json").arg(i)));
        if (!raw.open(QIODevice::ReadOnly) || !info.open(QIODevice::ReadOnly))
            break;
        mails.append({raw.readAll(), QJsonDocument::fromJson(info.readAll()).object()});
    }
    return mails;
}

ScopedEnv::ScopedEnv(const char* name, const QByteArray& value)
    : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
{
    // An empty value unsets the variable instead of setting it to an empty string.
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value);
}

ScopedEnv::~ScopedEnv()
{
    if (m_had)
        qputenv(m_name, m_old);
    else
        qunsetenv(m_name);
}
