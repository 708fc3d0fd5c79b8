/*
 * Judges a finished QNetworkReply and turns it into text: Succeeded and FailureText read the same
 * network error and HTTP status attribute, IsUnreachable sorts network errors, DecodeBody picks a
 * text codec from the Content-Type, and RefusedAddressText screens an address before any request.
 * No state is kept between calls.
 */
#include "weather/HttpReply.h"

#include <QNetworkReply>
#include <QStringDecoder>
#include <QUrl>

namespace HttpReply {

bool Succeeded(QNetworkReply* reply)
{
    if (reply->error() != QNetworkReply::NoError)
        return false;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A reply with no status attribute counts as code 0, and so as failed.
    const int code = status.isValid() ? status.toInt() : 0;
    return code >= 200 && code < 300;
}

QString FailureText(QNetworkReply* reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The status is checked before the network error, so a 404 that Qt also reports as an error
    // reads "HTTP/1.1 404 Not Found" rather than Qt's error text.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() >= 300)) {
        const QString reason =
            QString::fromLatin1(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
        // trimmed() drops the trailing blank left when no reason phrase came: 503 alone gives
        // "HTTP/1.1 503".
        return QStringLiteral("HTTP/1.1 %1 %2").arg(status.toInt()).arg(reason).trimmed();
    }
    if (reply->error() != QNetworkReply::NoError)
        return reply->errorString();
    return QStringLiteral("No answer from the server");
}

bool IsUnreachable(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    // Qt reports "no route to host" and "network unreachable" as an unknown network error.
    case QNetworkReply::UnknownNetworkError:
        return true;
    default:
        return false;
    }
}

QString DecodeBody(const QByteArray& body, const QByteArray& contentType)
{
    for (const QByteArray& part : contentType.split(';')) {
        const QByteArray p = part.trimmed();
        if (!p.toLower().startsWith("charset="))
            continue;
        // mid(8) skips "charset="; a quoted name such as charset="utf-8" loses its quotes below.
        QByteArray name = p.mid(8).trimmed();
        if (name.startsWith('"') && name.endsWith('"') && name.size() >= 2)
            name = name.mid(1, name.size() - 2);
        QStringDecoder named(name.constData(), QStringDecoder::Flag::Stateless);
        if (named.isValid())
            return named.decode(body);
        // An unknown charset name ends the search and falls to the UTF-8 try; later parameters are
        // not read.
        break;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    // One invalid UTF-8 sequence makes the whole body Latin-1, which maps each byte to one
    // character and cannot fail.
    return utf8.hasError() ? QString::fromLatin1(body) : text;
}

QString RefusedAddressText(const QUrl& url)
{
    if (!url.isValid() || url.isRelative())
        return QStringLiteral("Invalid address: ") + url.toString();
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QStringLiteral("Unsupported protocol \"%1\"").arg(url.scheme());
    if (url.host().isEmpty())
        return QStringLiteral("Invalid address: ") + url.toString();
    return QString();
}

} // namespace HttpReply
