/*
 * Finds the meteogram picture on the graphical forecast page and downloads it into a file in the
 * data folder. FetchMeteogram gets the page text through the getter set by SetPageGetter, or
 * through HttpGet when no getter is set. It takes the picture address from that text with
 * PictureAddress and hands it to DownloadToFile, which writes PicturePath(). The getter is a
 * file-level variable, so setting it changes every later fetch.
 */
#include "pages/Meteogram.h"

#include "base/AppGlobals.h"
#include "base/ErrorLog.h"
#include "config/ServiceAddresses.h"
#include "weather/Http.h"
#include "weather/ReplySizeLimit.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

// Empty until SetPageGetter is called. FetchMeteogram tests it on every call.
Meteogram::PageGetter g_getter;

// The program's GET: product headers, one GET at a time, 10 s limits, error log lines.
QByteArray fallbackGet(const QString& url)
{
    // An empty result makes FetchMeteogram return false before any download.
    return HttpGet(url).toUtf8();
}

} // namespace

namespace Meteogram {

void SetPageGetter(PageGetter getter)
{
    // Passing an empty function brings the fallback GET back, because FetchMeteogram tests the
    // function before calling it.
    g_getter = std::move(getter);
}

QString PicturePath()
{
    return DataFolder() + QStringLiteral("Temp/plotter.png");
}

QString PictureAddress(const QString& pageText, const QString& forecastServer)
{
    // Only the first occurrence counts. For a page holding src="/meteograms/p.php?a=1&amp;b=2",
    // rest is "/p.php?a=1&amp;b=2" and the result is the server + "/meteograms/p.php?a=1&b=2".
    const QString marker = QStringLiteral("meteograms");
    const int at = pageText.indexOf(marker);
    if (at < 0)
        return {};
    const int from = at + marker.size();
    const int quote = pageText.indexOf(u'"', from);
    // With no closing quote, rest is empty and the result is the server + "/meteograms", which is
    // not an empty address.
    const QString rest = quote < 0 ? QString() : pageText.mid(from, quote - from);
    // The address sits in an HTML attribute, where "&" is written "&amp;".
    return forecastServer + QStringLiteral("/meteograms") +
           QString(rest).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

bool DownloadToFile(const QString& url, const QString& filePath, int timeoutMs)
{
    // The old picture goes first, so a failure to open leaves no file and the final exists check
    // fails.
    QFile::remove(filePath);
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;

    // The manager lives only for this call, so the nested event loop below must see the transfer
    // through before returning.
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    // This limit aborts a transfer that goes quiet for timeoutMs. The watchdog below caps the
    // whole transfer at the same time.
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The redirect policy follows redirects, but not from https to plain http.
    QNetworkReply* reply = manager.get(request);
    ReplySizeLimit sizeLimit(reply, ReplyLimits::Picture);
    // Chunks are written as they arrive. Once the size limit refuses a chunk, nothing more is
    // written.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        const QByteArray chunk = reply->readAll();
        if (sizeLimit.count(chunk.size()))
            file.write(chunk);
    });

    bool timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QEventLoop loop;
    QObject::connect(&watchdog, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        LogLine(QStringLiteral("HTTP DOWNLOAD: Timed out!"));
        LogLine(QStringLiteral("Client Build: ") + VersionText());
        // Aborting makes the reply emit finished, which ends the loop below.
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    watchdog.start(timeoutMs);
    // A reply that already finished has emitted finished before the connection could help, so
    // exec() would wait for the watchdog.
    if (!reply->isFinished())
        loop.exec();
    watchdog.stop();

    // This picks up data that arrived after the last readyRead.
    const QByteArray rest = reply->readAll();
    if (sizeLimit.count(rest.size()))
        file.write(rest);
    file.close();
    // Success needs no time-out, no size overflow and no network error. On a time-out or error, a
    // partial file stays on disk, but the result is false.
    const bool ok = !timedOut && !sizeLimit.exceeded() && reply->error() == QNetworkReply::NoError;
    if (sizeLimit.exceeded()) {
        // A partial picture is of no use; it must not stay on the disk either.
        LogLine(QStringLiteral("HTTP DOWNLOAD: ") + sizeLimit.errorText() + QStringLiteral(": ") +
                url.left(200));
        QFile::remove(filePath);
    }
    reply->deleteLater();
    return ok && QFile::exists(filePath);
}

bool FetchMeteogram(const QString& forecastPageUrl)
{
    const QByteArray page = g_getter ? g_getter(forecastPageUrl) : fallbackGet(forecastPageUrl);
    if (page.isEmpty())
        return false;
    const QString text = QString::fromUtf8(page);
    // This check also guarantees that PictureAddress finds the marker, so the address handed on is
    // never empty.
    if (!text.contains(QStringLiteral("meteograms")))
        return false;
    // The download uses DownloadToFile's default 10000 ms limit.
    return DownloadToFile(PictureAddress(text, ServiceAddresses::Forecast()), PicturePath());
}

} // namespace Meteogram
