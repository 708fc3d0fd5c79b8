#pragma once

#include "weather/Http.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

// One blocking form POST (the sunrise/sunset service). Like a GET it keeps the event loop
// running while it waits, but it is not bound by the GET's busy flag.
//
// Cookies set by the server are kept for this one request (its redirects), redirects are
// followed up to maxRedirects() times (never from https down to http; 301, 302 and 303 go on
// as a GET, 307 and 308 repeat the POST), and the transfer fails after readTimeout() ms without
// data, deadline() ms after it began (redirects included) even while data keeps trickling in,
// or when the reply grows past maxBytes(). A failure shows "Server did not respond withing 15
// seconds" on the status line; the deadline and the size limit also log why.
class HttpPostClient
{
public:
    static constexpr int kDefaultReadTimeoutMs = 5000;
    static constexpr int kDefaultMaxRedirects = 15;
    static constexpr int kDefaultDeadlineMs = 15000;

    HttpPostClient() = default;

    void setReadTimeout(int ms) { m_readTimeoutMs = ms; }
    int readTimeout() const { return m_readTimeoutMs; }
    void setMaxRedirects(int count) { m_maxRedirects = count; }
    int maxRedirects() const { return m_maxRedirects; }
    void setDeadline(int ms) { m_deadlineMs = ms; }
    int deadline() const { return m_deadlineMs; }
    void setMaxBytes(qint64 bytes) { m_maxBytes = bytes; }
    qint64 maxBytes() const { return m_maxBytes; }

    // Posts the encoded form lines and returns the body, or the empty text on failure.
    QString post(const QString& url, const QStringList& formLines);

    // The error of the last post(), empty after success.
    QString errorString() const { return m_error; }

    // The request body for some form lines. In each line holding "=", the text after the first
    // "=" gets "*", "#", "%", "<", ">", blank, "[", "]" and every character outside 33..127
    // written as "%" and two hexadecimal digits (characters beyond ASCII as their UTF-8 bytes);
    // "&", "+" and "=" stay, so a line may hold several pairs. One line is sent trimmed; several
    // are joined with "&".
    static QByteArray encodeForm(const QStringList& formLines);
    static QString encodeValue(const QString& value);

    static QString userAgent();

private:
    // Runs the request and its redirects; the error text, empty on success (body in m_body).
    QString transfer(QUrl address, QByteArray body);

    int m_readTimeoutMs = kDefaultReadTimeoutMs;
    int m_maxRedirects = kDefaultMaxRedirects;
    int m_deadlineMs = kDefaultDeadlineMs;
    qint64 m_maxBytes = ReplyLimits::SunReply;
    QString m_error;
    QString m_body;
    bool m_logError = false; // the error is one the log should show (deadline, size)
};
