/*
 * Sends a form POST and follows its redirects itself in transfer's loop. Each hop waits in
 * WaitForReply with its own read timer, and one deadline covers all hops. post clears the state,
 * checks the address, runs transfer and stores its error text. Every failure shows the status line
 * message, while only deadline and size failures are logged. encodeForm and encodeValue build the
 * body and are static, so they can be used without a request.
 */
#include "weather/HttpPostClient.h"

#include "base/ErrorLog.h"
#include "base/StatusLine.h"
#include "weather/HttpReply.h"
#include "weather/ReplySizeLimit.h"

#include <memory>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

QString HttpPostClient::userAgent()
{
    return QStringLiteral("Mozilla/3.0 (compatible;Nimbora)");
}

QString HttpPostClient::encodeValue(const QString& value)
{
    // Example: "a b#é" becomes "a%20b%23%C3%A9". The blank (32) is below 33, "#" is in kEncoded,
    // and é is U+00E9 with the UTF-8 bytes C3 A9.
    static constexpr char kHex[] = "0123456789ABCDEF";
    static const QString kEncoded = QStringLiteral("*#%<> []");
    QString out;
    out.reserve(value.size());
    // Working on code points keeps a surrogate pair as one character, so a character beyond U+FFFF
    // is sent as its four UTF-8 bytes.
    const QList<uint> codePoints = value.toUcs4();
    for (const uint c : codePoints) {
        if (c >= 33 && c <= 127 && !kEncoded.contains(QChar(c))) {
            out += QChar(c);
            continue;
        }
        // Characters beyond ASCII have no single byte of their own; their UTF-8 bytes are sent.
        const QByteArray bytes = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1).toUtf8();
        for (const char b : bytes) {
            const auto u = static_cast<unsigned char>(b);
            out += u'%';
            out += QLatin1Char(kHex[u >> 4]);
            out += QLatin1Char(kHex[u & 0xF]);
        }
    }
    return out;
}

QByteArray HttpPostClient::encodeForm(const QStringList& formLines)
{
    QStringList encoded;
    encoded.reserve(formLines.size());
    for (const QString& line : formLines) {
        const qsizetype eq = line.indexOf(u'=');
        // A line without "=" is sent unchanged. Only the text after the first "=" is encoded, and
        // "=", "&" and "+" stay as they are, so "a=b=c" comes out as "a=b=c".
        encoded.append(eq < 0 ? line : line.left(eq + 1) + encodeValue(line.mid(eq + 1)));
    }
    // A single line is trimmed, but several are not. For example, {"lat=35", "lon=-78"} gives
    // "lat=35&lon=-78".
    if (encoded.size() == 1)
        return encoded.first().trimmed().toUtf8();
    return encoded.join(u'&').toUtf8();
}

namespace {

enum class WaitEnd
{
    Finished,
    ReadTimeout,
    Deadline,
};

// Waits for a reply, cutting it after `readTimeoutMs` without any sign of life or when the
// whole transfer's deadline passes.
WaitEnd WaitForReply(QNetworkReply* reply, int readTimeoutMs, const QDeadlineTimer& deadline)
{
    QTimer readTimer;
    readTimer.setSingleShot(true);
    readTimer.setTimerType(Qt::PreciseTimer);
    readTimer.setInterval(readTimeoutMs);
    QTimer deadlineTimer;
    deadlineTimer.setSingleShot(true);
    deadlineTimer.setTimerType(Qt::PreciseTimer);
    WaitEnd end = WaitEnd::Finished;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    const auto activity = [&readTimer] { readTimer.start(); };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &readTimer, activity);
    QObject::connect(reply, &QNetworkReply::readyRead, &readTimer, activity);
    // Upload progress counts as life too, so sending a slow body does not trip the read timer.
    QObject::connect(reply, &QNetworkReply::uploadProgress, &readTimer, activity);
    QObject::connect(&readTimer, &QTimer::timeout, reply, [&] {
        end = WaitEnd::ReadTimeout;
        reply->abort();
    });
    // The read timer is stopped so that a later read time-out cannot overwrite Deadline.
    QObject::connect(&deadlineTimer, &QTimer::timeout, reply, [&] {
        end = WaitEnd::Deadline;
        readTimer.stop();
        reply->abort();
    });
    readTimer.start();
    // The remaining time is clamped at 0, so a deadline already spent by earlier hops fires at
    // once.
    deadlineTimer.start(static_cast<int>(qMax<qint64>(0, deadline.remainingTime())));
    // Skips the loop when the reply has already finished, because its finished signal would never
    // reach the loop.
    if (!reply->isFinished())
        loop.exec();
    return end;
}

bool IsRedirect(int status)
{
    // Only these five codes are followed. Any other status, including 300 and 304, ends as a
    // failure.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

QString HttpPostClient::post(const QString& url, const QStringList& formLines)
{
    // Refused addresses leave m_logError false, so they show the status line message but are not
    // logged.
    m_logError = false;
    m_error = HttpReply::RefusedAddressText(QUrl(url));
    if (m_error.isEmpty())
        m_error = transfer(QUrl(url), encodeForm(formLines));
    if (!m_error.isEmpty()) {
        if (m_logError)
            LogLine(QStringLiteral("HTTP POST: ") + m_error + QStringLiteral(": ") + url.left(200));
        StatusLine::Show(QStringLiteral("Server did not respond withing 15 seconds"));
        return QString();
    }
    return m_body;
}

QString HttpPostClient::transfer(QUrl address, QByteArray body)
{
    m_body.clear();
    m_logError = false;
    // Made once before the loop, so every redirect hop spends the same 15000 ms by default.
    const QDeadlineTimer deadline(m_deadlineMs, Qt::PreciseTimer);
    // A fresh manager per request: its cookie jar keeps the server's cookies across this
    // request's redirects and is gone afterwards.
    QNetworkAccessManager manager;
    bool asPost = true;
    for (int redirects = 0;; ++redirects) {
        QNetworkRequest request(address);
        // Redirects are followed here rather than by Qt, to hold the exact limit and rules.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
        request.setRawHeader("Pragma", "no-cache");
        request.setTransferTimeout(0);
        if (asPost)
            request.setHeader(QNetworkRequest::ContentTypeHeader,
                              QByteArrayLiteral("application/x-www-form-urlencoded"));

        std::unique_ptr<QNetworkReply> reply(asPost ? manager.post(request, body) : manager.get(request));
        ReplySizeLimit sizeLimit(reply.get(), m_maxBytes);
        const WaitEnd end = WaitForReply(reply.get(), m_readTimeoutMs, deadline);
        // Only the deadline and the size limit mark the error for the log, and the returns below
        // keep the same order.
        m_logError = end == WaitEnd::Deadline || sizeLimit.exceeded();
        if (end == WaitEnd::Deadline)
            return QStringLiteral("Transfer cut off after %1 ms").arg(m_deadlineMs);
        if (sizeLimit.exceeded())
            return sizeLimit.errorText();
        if (end == WaitEnd::ReadTimeout)
            return QStringLiteral("Read timed out after %1 ms").arg(m_readTimeoutMs);
        if (HttpReply::Succeeded(reply.get())) {
            m_body = HttpReply::DecodeBody(reply->readAll(), reply->rawHeader("Content-Type"));
            return QString();
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray location = reply->rawHeader("Location");
        // A network error, a status that is not a redirect, or a redirect without Location ends
        // the transfer with HttpReply's failure text.
        if (reply->error() != QNetworkReply::NoError || !IsRedirect(status) || location.isEmpty())
            return HttpReply::FailureText(reply.get());
        // `redirects` counts the hops already followed. With the default 15, the 16th redirect
        // reply is refused.
        if (redirects >= m_maxRedirects)
            return QStringLiteral("Too many redirects (more than %1)").arg(m_maxRedirects);

        // A relative Location such as "/next" is resolved against the current hop's address.
        const QUrl next = address.resolved(QUrl::fromEncoded(location));
        // Every hop's address is checked, not only the first.
        const QString refused = HttpReply::RefusedAddressText(next);
        if (!refused.isEmpty())
            return refused;
        // Never from an encrypted connection down to plain http.
        if (address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
            next.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
            return QStringLiteral("Redirect from https to http refused: ") + next.toString();
        // As browsers do: 301, 302 and 303 continue with a GET; 307 and 308 repeat the POST.
        if (status != 307 && status != 308) {
            // Once switched to GET, later hops stay GET without a body, even when a later reply is
            // a 307 or 308.
            asPost = false;
            body.clear();
        }
        address = next;
    }
}
