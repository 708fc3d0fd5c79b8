/*
 * Watches one reply's signals and aborts it the first time any size seen passes the limit; count()
 * adds a caller's own tally of bytes taken.
 */
#include "weather/ReplySizeLimit.h"

#include <QNetworkReply>

ReplySizeLimit::ReplySizeLimit(QNetworkReply* reply, qint64 maxBytes) : m_reply(reply), m_maxBytes(maxBytes)
{
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            check(length.toLongLong());
    });
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this](qint64 received, qint64 total) { check(qMax(received, total)); });
    // What waits in the reply's buffer: decompressed bytes can outgrow the bytes received.
    connect(reply, &QNetworkReply::readyRead, this, [this] { check(m_reply->bytesAvailable()); });
}

bool ReplySizeLimit::count(qint64 bytes)
{
    m_counted += bytes;
    check(m_counted);
    return !m_exceeded;
}

QString ReplySizeLimit::errorText() const
{
    return QStringLiteral("Reply larger than %1 bytes refused").arg(m_maxBytes);
}

void ReplySizeLimit::check(qint64 bytes)
{
    if (m_exceeded || bytes <= m_maxBytes)
        return;
    // Set before abort() so that later checks return at once and never abort twice.
    m_exceeded = true;
    m_reply->abort();
}
