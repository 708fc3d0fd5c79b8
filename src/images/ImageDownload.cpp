/*
 * Fetches one picture over HTTP into memory, checks that it decodes as a picture of a format the
 * pages show, and only then writes it atomically under a name whose ending comes from the decoded
 * format. start() resets the state and either queues a deferred refusal or opens the reply.
 * onData() and onFinished() add to the body under the ReplySizeLimit count and restart the idle
 * timer. Every outcome goes through end(), which drops the reply and stops both timers through
 * abandon() before emitting finished(). waitForFinished() runs a local event loop until that
 * signal arrives.
 */
#include "images/ImageDownload.h"

#include "base/ErrorLog.h"
#include "images/ImageFileName.h"
#include "weather/HttpGetClient.h"
#include "weather/HttpReply.h"
#include "weather/ReplySizeLimit.h"

#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

namespace {

QString kilobytes(qint64 bytes)
{
    // Rounds up to whole kilobytes: 1 byte shows "1 KB", 1025 bytes gives (1025 + 1023) / 1024 =
    // "2 KB", and 0 bytes shows "0 KB".
    return QString::number((bytes + 1023) / 1024) + QStringLiteral(" KB");
}

} // namespace

ImageDownload::ImageDownload(QObject* parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this)), m_readTimer(new QTimer(this)),
      m_watchdog(new QTimer(this))
{
    // The read timer is restarted by each piece of data in onData(), so it fires only after one
    // whole idle interval; the watchdog is started once per download and caps the whole transfer.
    m_readTimer->setSingleShot(true);
    m_watchdog->setSingleShot(true);
    connect(m_readTimer, &QTimer::timeout, this, [this] {
        end(ImageDownloadResult::Outcome::Failed, QStringLiteral("no data for %1 ms").arg(m_readTimeoutMs));
    });
    connect(m_watchdog, &QTimer::timeout, this, [this] {
        end(ImageDownloadResult::Outcome::Failed, QStringLiteral("timed out after %1 ms").arg(m_watchdogMs));
    });
}

ImageDownload::~ImageDownload()
{
    // dropReply() disconnects the reply before aborting it, so destroying a running download emits
    // no finished() signal.
    dropReply();
}

void ImageDownload::start(const QString& url, const QString& folder, const QString& fileName)
{
    // The old download is dropped before any field is reset, so neither its late signals nor its
    // queued refusal can end this one.
    abandon();
    m_result = ImageDownloadResult();
    m_result.url = url;
    m_result.fileName = fileName;
    m_folder = folder;
    m_body.clear();
    // -1 means no Content-Length has been seen; onData() then reports 0 percent and no total.
    m_total = -1;

    const QUrl address(url);
    // A non-empty text means the address is refused, and that text becomes the failure reason.
    const QString refused = HttpReply::RefusedAddressText(address);
    if (!refused.isEmpty()) {
        // Reported after start() returns, as every other outcome is.
        m_refusalPending = true;
        // The flag check drops this refusal when abandon() or a later start() cleared the flag
        // before the zero-delay timer fired.
        QTimer::singleShot(0, this, [this, refused] {
            if (m_refusalPending)
                end(ImageDownloadResult::Outcome::Failed, refused);
        });
        return;
    }

    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader, HttpGetClient::userAgent());
    // Picture servers move http to https; a redirect to a less safe scheme is refused.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // A value of 0 turns off Qt's own transfer timeout, so the read timer and the watchdog are the
    // only time limits.
    request.setTransferTimeout(0);
    // m_bypassCache is true by default.
    if (m_bypassCache) {
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setRawHeader("Cache-Control", "no-cache");
        request.setRawHeader("Pragma", "no-cache");
    }
    m_reply = m_manager->get(request);
    // Without a read-ahead bound the network thread queues the whole stream for us, however
    // large, before our count sees the first byte of it.
    m_reply->setReadBufferSize(kReadAheadBytes);
    // Because the limit is owned by the reply, it is deleted along with it, and dropReply() only
    // needs to clear the pointer.
    m_sizeLimit = new ReplySizeLimit(m_reply, m_maxBytes);
    m_sizeLimit->setParent(m_reply); // it aborts the reply from the reply's own signals
    // metaDataChanged is connected so the Content-Length is read as soon as the headers arrive,
    // and a declared size over the cap is refused before the body comes in.
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &ImageDownload::onData);
    connect(m_reply, &QNetworkReply::readyRead, this, &ImageDownload::onData);
    connect(m_reply, &QNetworkReply::finished, this, &ImageDownload::onFinished);
    // Neither timer runs on the refusal path, which ends through the queued call instead.
    m_readTimer->start(m_readTimeoutMs);
    m_watchdog->start(m_watchdogMs);
}

void ImageDownload::onData()
{
    // m_reply is a QPointer, so it is null once the reply is dropped or destroyed; a signal
    // already queued then does nothing.
    if (!m_reply)
        return;
    m_readTimer->start(m_readTimeoutMs);
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid())
        m_total = length.toLongLong();
    const QByteArray piece = m_reply->readAll();
    // Refused when the running count passes the cap or the declared length exceeds it; with the 32
    // MiB default, a Content-Length of 40 MiB is refused at the headers, before any body is held.
    if (!m_sizeLimit->count(piece.size()) || m_total > m_maxBytes) {
        if (m_reply) // the count's abort may have ended it already
            refuseTooLarge();
        return;
    }
    m_body += piece;
    // For 200 KB of 800 KB this is 204800 * 100 / 819200 = 25; qMin keeps a body that outgrows its
    // declared length at 100.
    const int percent = m_total > 0 ? int(qMin<qint64>(100, m_body.size() * 100 / m_total)) : 0;
    QString status =
        QStringLiteral("Downloading ") + m_result.fileName + QStringLiteral(": ") + kilobytes(m_body.size());
    if (m_total > 0)
        status += QStringLiteral(" of ") + kilobytes(m_total);
    Q_EMIT progress(percent, status);
}

void ImageDownload::onFinished()
{
    if (!m_reply)
        return;
    // Checked before Succeeded(), so a reply aborted by the size limit is reported as too large
    // rather than as a network error.
    if (m_sizeLimit->exceeded()) {
        refuseTooLarge();
        return;
    }
    if (!HttpReply::Succeeded(m_reply)) {
        end(ImageDownloadResult::Outcome::Failed, HttpReply::FailureText(m_reply));
        return;
    }
    // The last bytes may still be in the reply's buffer when finished is emitted, so they are read
    // and counted here.
    const QByteArray rest = m_reply->readAll();
    if (!m_sizeLimit->count(rest.size())) {
        if (m_reply)
            refuseTooLarge();
        return;
    }
    m_body += rest;
    m_result.bytes = m_body.size();
    if (m_body.isEmpty()) {
        end(ImageDownloadResult::Outcome::NotPicture, QStringLiteral("the reply was empty"));
        return;
    }
    // On success Inspect() has filled size, frames and format in m_result.
    if (!Inspect(m_body, m_result)) {
        end(ImageDownloadResult::Outcome::NotPicture,
            QStringLiteral("the reply is not a picture (") +
                QString::fromLatin1(m_reply->header(QNetworkRequest::ContentTypeHeader).toByteArray()) +
                QStringLiteral(")"));
        return;
    }
    // A format that decodes but maps to no ending, such as svg or webp, ends as NotPicture; "jpeg"
    // becomes "jpg".
    const QString extension = ImageFileName::ExtensionForFormat(m_result.format);
    if (extension.isEmpty()) {
        end(ImageDownloadResult::Outcome::NotPicture,
            QStringLiteral("a %1 picture is not shown").arg(QString::fromLatin1(m_result.format)));
        return;
    }
    // The given name keeps its stem: "radar.gif" that decodes as png is written as "radar.png".
    m_result.fileName = ImageFileName::WithExtension(m_result.fileName, extension);
    QDir().mkpath(m_folder);
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // write leaves the previous copy in place.
    QSaveFile file(QDir(m_folder).filePath(m_result.fileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(m_body) != m_body.size() || !file.flush() ||
        !file.commit()) {
        end(ImageDownloadResult::Outcome::Failed,
            QStringLiteral("cannot write ") + file.fileName() + QStringLiteral(": ") + file.errorString());
        return;
    }
    // path is set only here, after a successful commit.
    m_result.path = file.fileName();
    Q_EMIT progress(100, QStringLiteral("Downloaded ") + m_result.fileName + QStringLiteral(": ") +
                             kilobytes(m_result.bytes));
    end(ImageDownloadResult::Outcome::Saved, QString());
}

bool ImageDownload::Inspect(const QByteArray& bytes, ImageDownloadResult& result)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The buffer has no file name, so the format is chosen from the bytes alone.
    reader.setDecideFormatFromContent(true);
    // Asked before reading: once the data is read, the reader no longer names its format.
    result.format = reader.format();
    const QImage first = reader.read();
    if (first.isNull())
        return false;
    result.size = first.size();
    // A frame count of zero or less (the format cannot count frames) is reported as one frame.
    result.frames = qMax(1, reader.imageCount());
    return true;
}

void ImageDownload::refuseTooLarge()
{
    // Integer division: the default cap reads "larger than 32 MiB", and a cap below 1 MiB reads "0
    // MiB".
    end(ImageDownloadResult::Outcome::Failed,
        QStringLiteral("larger than %1 MiB").arg(m_maxBytes / (1024 * 1024)));
}

void ImageDownload::cancel()
{
    // When nothing is running this does nothing, so no Cancelled result is reported.
    if (isRunning())
        end(ImageDownloadResult::Outcome::Cancelled, QStringLiteral("cancelled"));
}

void ImageDownload::abandon()
{
    // Clearing the flag makes any refusal queued by start() do nothing when it fires.
    m_refusalPending = false;
    dropReply();
    m_readTimer->stop();
    m_watchdog->stop();
}

void ImageDownload::dropReply()
{
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    // m_reply is cleared before abort(), so any handler reached while aborting sees no reply.
    m_reply = nullptr;
    m_sizeLimit = nullptr; // goes with the reply
    reply->disconnect(this);
    reply->abort();
    // Deleted later rather than at once because end() can run inside the reply's own finished or
    // size-limit handlers.
    reply->deleteLater();
}

void ImageDownload::end(ImageDownloadResult::Outcome outcome, const QString& reason)
{
    // The reply and timers are gone before finished() is emitted, so a slot that calls start()
    // again begins from clean state; the body is cleared to free its memory.
    abandon();
    m_body.clear();
    m_result.outcome = outcome;
    m_result.reason = reason;
    // Only Failed and NotPicture are logged; Saved and Cancelled are not.
    if (outcome == ImageDownloadResult::Outcome::Failed ||
        outcome == ImageDownloadResult::Outcome::NotPicture)
        LogLine(QStringLiteral("IMAGE DOWNLOAD: ") + m_result.url + QStringLiteral(": ") + reason);
    Q_EMIT finished(m_result);
}

const ImageDownloadResult& ImageDownload::waitForFinished()
{
    // A download that has already ended returns its stored result without running a loop.
    if (!isRunning() && m_result.outcome != ImageDownloadResult::Outcome::None)
        return m_result;
    QEventLoop loop;
    // The loop quits on the next finished() signal, whatever the outcome.
    const QMetaObject::Connection done = connect(this, &ImageDownload::finished, &loop, &QEventLoop::quit);
    loop.exec();
    disconnect(done);
    return m_result;
}
