#include "weather/HttpPostClient.h"

#include "app/StatusLine.h"
#include "weather/HttpReply.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

QString HttpPostClient::userAgent()
{
    return QStringLiteral("Mozilla/3.0 (compatible;Nimbora)");
}

QString HttpPostClient::encodeValue(const QString& value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    static const QString kEncoded = QStringLiteral("*#%<> []");
    QString out;
    out.reserve(value.size());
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
        encoded.append(eq < 0 ? line : line.left(eq + 1) + encodeValue(line.mid(eq + 1)));
    }
    if (encoded.size() == 1)
        return encoded.first().trimmed().toUtf8();
    return encoded.join(u'&').toUtf8();
}

QString HttpPostClient::post(const QString& url, const QStringList& formLines)
{
    m_error.clear();
    const QUrl address(url);
    m_error = HttpReply::RefusedAddressText(address);
    if (!m_error.isEmpty()) {
        StatusLine::Show(QStringLiteral("Server did not respond withing 15 seconds"));
        return QString();
    }

    // A fresh manager per request: its cookie jar keeps the server's cookies across this
    // request's redirects and is gone afterwards.
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(m_maxRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("Pragma", "no-cache");
    request.setTransferTimeout(0);

    QTimer readTimer;
    readTimer.setSingleShot(true);
    readTimer.setTimerType(Qt::PreciseTimer);
    readTimer.setInterval(m_readTimeoutMs);

    std::unique_ptr<QNetworkReply> reply(manager.post(request, encodeForm(formLines)));
    bool readTimedOut = false;
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    const auto activity = [&readTimer] { readTimer.start(); };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &readTimer, activity);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &readTimer, activity);
    QObject::connect(reply.get(), &QNetworkReply::redirected, &readTimer, activity);
    QObject::connect(reply.get(), &QNetworkReply::uploadProgress, &readTimer, activity);
    QObject::connect(&readTimer, &QTimer::timeout, reply.get(), [&] {
        readTimedOut = true;
        reply->abort();
    });
    readTimer.start();
    if (!reply->isFinished())
        loop.exec();
    readTimer.stop();

    if (readTimedOut)
        m_error = QStringLiteral("Read timed out after %1 ms").arg(m_readTimeoutMs);
    else if (!HttpReply::Succeeded(reply.get()))
        m_error = HttpReply::FailureText(reply.get());
    if (!m_error.isEmpty()) {
        StatusLine::Show(QStringLiteral("Server did not respond withing 15 seconds"));
        return QString();
    }
    return HttpReply::DecodeBody(reply->readAll(), reply->rawHeader("Content-Type"));
}
