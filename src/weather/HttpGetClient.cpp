/*
 * Runs one GET per fetch call, waiting in a local QEventLoop while two timers guard it. g_busy is
 * shared by every client and refuses any GET started while one waits. After the loop the outcome
 * is checked in a fixed order: watchdog, size limit, read time-out, then the reply's status. get
 * decodes the body with the reply's Content-Type through HttpReply; getBytes returns the bytes as
 * they came.
 */
#include "weather/HttpGetClient.h"

#include "base/AppGlobals.h"
#include "base/ErrorLog.h"
#include "base/StatusLine.h"
#include "config/ServiceAddresses.h"
#include "weather/HttpReply.h"
#include "weather/ReplySizeLimit.h"

#include <memory>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

// Only one GET transfer runs at a time. All callers are on the GUI thread, and re-entry can
// only come from events handled while a GET waits, so a plain flag is enough.
bool g_busy = false;

void LogClientBuild()
{
    LogLine(QStringLiteral("Client Build: ") + VersionText());
}

} // namespace

bool HttpGetClient::busy()
{
    return g_busy;
}

QString HttpGetClient::userAgent()
{
    return QStringLiteral("Nimbora Web Service Client ") + VersionText();
}

void HttpGetClient::fail(const QString& message)
{
    m_error = message;
    if (m_statusOnFailure)
        StatusLine::Show(QStringLiteral("Error: downloading!"));
    LogLine(QStringLiteral("HTTP DOWNLOAD: ") + message);
    LogClientBuild();
}

QString HttpGetClient::get(const QString& url)
{
    QByteArray contentType;
    const QByteArray body = fetch(url, &contentType);
    // An empty successful body and a failure both come out as the empty text. errorString() tells
    // them apart.
    return body.isEmpty() ? QString() : HttpReply::DecodeBody(body, contentType);
}

QByteArray HttpGetClient::getBytes(const QString& url)
{
    return fetch(url, nullptr);
}

QByteArray HttpGetClient::fetch(const QString& url, QByteArray* contentType)
{
    m_error.clear();
    m_cutByWatchdog = false;
    m_unreachable = false;
    // A busy refusal sets only this flag. fail is not called, so nothing is shown or logged and
    // the error stays empty.
    m_refusedBusy = g_busy;
    if (g_busy)
        return {};

    const QUrl address(url);
    // An address HttpReply refuses fails before any network work is done.
    const QString refused = HttpReply::RefusedAddressText(address);
    if (!refused.isEmpty()) {
        fail(refused);
        return {};
    }

    // The reply is declared after the manager, so it is destroyed first and never outlives its
    // manager.
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    // Redirects are not followed. A 3xx reply ends the transfer, and HttpReply::Succeeded decides
    // its outcome.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent.isEmpty() ? userAgent() : m_userAgent);
    if (!m_accept.isEmpty())
        request.setRawHeader("Accept", m_accept.toUtf8());
    request.setRawHeader("Referer", ServiceAddresses::Root(ServiceAddresses::Forecast()).toUtf8());
    if (m_cacheBypass) {
        request.setRawHeader("Cache-Control", "no-cache");
        request.setRawHeader("Pragma", "no-cache");
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    }
    // Our own timers below decide; Qt's default transfer time-out must not interfere.
    request.setTransferTimeout(0);

    // The watchdog limits the whole transfer; the read timer limits a stretch without data.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    watchdog.setTimerType(Qt::PreciseTimer);
    watchdog.setInterval(m_watchdogMs);
    QTimer readTimer;
    readTimer.setSingleShot(true);
    readTimer.setTimerType(Qt::PreciseTimer);
    readTimer.setInterval(m_readTimeoutMs);

    // Set just before the request, so any GET started by events handled inside loop.exec is
    // refused.
    g_busy = true;
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    ReplySizeLimit sizeLimit(reply.get(), m_maxBytes);
    bool readTimedOut = false;
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    const auto dataArrived = [&readTimer] { readTimer.start(); };
    // Headers and each chunk of data restart the read timer. With the default 10000 ms, a transfer
    // fails only after 10 s with no sign of life.
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &readTimer, dataArrived);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &readTimer, dataArrived);
    QObject::connect(&readTimer, &QTimer::timeout, reply.get(), [&] {
        readTimedOut = true;
        reply->abort();
    });
    QObject::connect(&watchdog, &QTimer::timeout, reply.get(), [&] {
        LogLine(QStringLiteral("HTTP DOWNLOAD: Timed out!"));
        LogClientBuild();
        // Stopping the read timer here keeps readTimedOut false, so the abort is reported as a
        // watchdog cut.
        g_busy = false;
        m_cutByWatchdog = true;
        readTimer.stop();
        reply->abort();
    });
    watchdog.start();
    readTimer.start();
    // If the reply has already finished, its finished signal was sent before exec, and the loop
    // would wait for nothing.
    if (!reply->isFinished())
        loop.exec();
    watchdog.stop();
    readTimer.stop();
    g_busy = false;

    // The watchdog is checked first because its abort also leaves the reply failed. A size-limit
    // abort is reported before a read time-out.
    if (m_cutByWatchdog) {
        fail(QStringLiteral("Transfer cut off after %1 ms").arg(m_watchdogMs));
        return {};
    }
    if (sizeLimit.exceeded()) {
        // The address is cut to 200 characters for the log line.
        fail(sizeLimit.errorText() + QStringLiteral(": ") + url.left(200));
        return {};
    }
    if (readTimedOut) {
        fail(QStringLiteral("Read timed out after %1 ms").arg(m_readTimeoutMs));
        return {};
    }
    if (!HttpReply::Succeeded(reply.get())) {
        // Only a status failure can mark the host unreachable. Time-outs and size failures leave
        // the flag false.
        m_unreachable = HttpReply::IsUnreachable(reply->error());
        fail(HttpReply::FailureText(reply.get()));
        return {};
    }
    // The Content-Type is copied only when the caller asked for it, as get does and getBytes does
    // not.
    if (contentType)
        *contentType = reply->rawHeader("Content-Type");
    return reply->readAll();
}
