#pragma once

#include <QObject>
#include <QString>

class QNetworkReply;

// Holds one reply to a byte limit: a Content-Length above the limit aborts it as soon as the
// headers are in, and so do more bytes than the limit as they arrive (a server may send no
// length, or lie). The downloads keep at most about the limit in memory or on disk. Made on
// the stack beside the reply, which it must not outlive.
class ReplySizeLimit : public QObject
{
public:
    ReplySizeLimit(QNetworkReply* reply, qint64 maxBytes);

    bool exceeded() const { return m_exceeded; }
    qint64 maxBytes() const { return m_maxBytes; }
    // For callers that take the body piece by piece: adds `bytes` to the count and aborts the
    // reply past the limit. False once the limit is exceeded.
    bool count(qint64 bytes);
    // "Reply larger than 1048576 bytes refused".
    QString errorText() const;

private:
    void check(qint64 bytes);

    QNetworkReply* m_reply;
    qint64 m_maxBytes;
    qint64 m_counted = 0;
    bool m_exceeded = false;
};
