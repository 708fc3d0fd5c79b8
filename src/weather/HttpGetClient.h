#pragma once

#include "weather/Http.h"

#include <QString>

// One blocking GET for documents (forecast XML, hazard text, forecast pages).
//
// The call returns only when the transfer is over, but the Qt event loop keeps running inside
// it, so timers, clicks and page loads go on; re-entry is expected and handled by the busy flag:
// while one GET runs, every other GET returns the empty text at once, shows and logs nothing.
//
// Requests carry the product user agent and the forecast service's root as Referer; redirects
// are not followed and cookies are neither sent nor kept. A transfer ends with a failure after
// readTimeout() ms without data, and the watchdog cuts it watchdogInterval() ms after it began
// even while data keeps arriving. A failure shows "Error: downloading!" on the status line and
// logs the error and the client build; a watchdog cut logs "Timed out!" first.
class HttpGetClient
{
public:
    static constexpr int kDefaultReadTimeoutMs = 10000;
    static constexpr int kDefaultWatchdogMs = 10000;

    HttpGetClient() = default;

    // Tests lower these to stay fast; the defaults are what the application uses.
    void setReadTimeout(int ms) { m_readTimeoutMs = ms; }
    int readTimeout() const { return m_readTimeoutMs; }
    void setWatchdogInterval(int ms) { m_watchdogMs = ms; }
    int watchdogInterval() const { return m_watchdogMs; }
    // Largest body accepted; a larger Content-Length or more bytes end the transfer as a failure.
    void setMaxBytes(qint64 bytes) { m_maxBytes = bytes; }
    qint64 maxBytes() const { return m_maxBytes; }

    // Another User-Agent and an Accept header for this client's requests (the weather service's
    // JSON API asks for both); empty texts keep the defaults.
    void setUserAgent(const QString& userAgent) { m_userAgent = userAgent; }
    void setAccept(const QString& accept) { m_accept = accept; }
    // Asks every cache on the way for a fresh copy ("no-cache"), for files that change in place.
    void setCacheBypass(bool on) { m_cacheBypass = on; }
    // Off for background requests whose failure is not the user's business: the failure is
    // still logged, but the status line keeps what it showed.
    void setStatusOnFailure(bool on) { m_statusOnFailure = on; }

    // The body as text, or the empty text on any failure (and while another GET runs).
    QString get(const QString& url);
    // The body's bytes as they arrived, or empty on the same failures.
    QByteArray getBytes(const QString& url);

    // About the last get(): the error text that was logged (empty after success or a busy
    // refusal), whether the watchdog cut it, and whether it was refused as busy.
    QString errorString() const { return m_error; }
    bool cutByWatchdog() const { return m_cutByWatchdog; }
    bool refusedBusy() const { return m_refusedBusy; }
    // Whether the last get() failed because the network could not reach the host (see
    // HttpReply::IsUnreachable); a refused status, a time-out or a bad body is no such failure.
    bool unreachable() const { return m_unreachable; }

    // True while a GET transfer runs anywhere in the process.
    static bool busy();

    // The user agent of every GET: "Nimbora Web Service Client " + the version text.
    static QString userAgent();

private:
    void fail(const QString& message);
    // The transfer itself; the body's bytes and the reply's Content-Type.
    QByteArray fetch(const QString& url, QByteArray* contentType);

    int m_readTimeoutMs = kDefaultReadTimeoutMs;
    int m_watchdogMs = kDefaultWatchdogMs;
    QString m_userAgent;
    QString m_accept;
    qint64 m_maxBytes = ReplyLimits::ForecastDocument;
    QString m_error;
    bool m_cutByWatchdog = false;
    bool m_refusedBusy = false;
    bool m_unreachable = false;
    bool m_cacheBypass = false;
    bool m_statusOnFailure = true;
};
