#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real SMTP server (aiosmtpd) on 127.0.0.1 with a port the system picks, for one test.
class SmtpTestServer
{
public:
    struct Config
    {
        bool tls = false;          // offer STARTTLS with TestCertificate()
        QString excludeMechanisms; // e.g. "LOGIN" or "LOGIN,PLAIN"
    };
    static constexpr const char* User = "alerts@example.com";
    static constexpr const char* Password = "s3cret";

    explicit SmtpTestServer(const Config& config);
    SmtpTestServer() : SmtpTestServer(Config()) {}
    ~SmtpTestServer();

    bool isRunning() const { return m_port > 0; }
    int port() const { return m_port; }
    QString startError() const { return m_error; }

    struct Mail
    {
        QByteArray raw;
        QJsonObject info; // from, to, login, tls, subject, parts[{type, filename, data(base64)}]
    };
    QList<Mail> messages() const;

    // A self-signed certificate for 127.0.0.1 (made once per test process with openssl).
    static QString TestCertificate();
    static QString TestKey();

private:
    QTemporaryDir m_out;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};

// Sets an environment variable for one scope (an empty value unsets it).
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const QByteArray& value);
    ~ScopedEnv();

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};
