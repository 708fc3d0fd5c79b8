#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

class QNetworkAccessManager;
#include <QNetworkReply>
class QTimer;
class ReplySizeLimit;

// How one picture download ended.
struct ImageDownloadResult
{
    enum class Outcome
    {
        None,       // not started or still running
        Saved,      // a decodable picture is in the target file
        Failed,     // refused address, network or HTTP error, time-out, too large
        NotPicture, // the reply arrived but is no picture (empty, HTML, undecodable)
        Cancelled,  // stopped by the user
    };
    Outcome outcome = Outcome::None;
    QString url;
    QString fileName;
    QString path;   // the local copy (set when saved)
    QString reason; // one line for the log and the status panel when not saved
    QSize size;     // of the first frame
    int frames = 0;
    QByteArray format; // as decoded: "gif", "png", "jpeg", ...
    qint64 bytes = 0;
};

// One picture download into a folder, without blocking: progress and the end come as signals
// while the window stays live. The reply is held in memory up to a cap, counted as it arrives
// (the engine reads ahead only a small buffer, so a reply without a length is cut near the cap),
// checked to be a decodable picture of a format the pages show and only then written
// (atomically) over the local copy, so an error page served under a picture's name never
// replaces a good picture. The copy is named after the decoded format: the name given to start()
// keeps its stem, and result().fileName is the name written.
//
// Time limits follow the forecast download's rules: the transfer fails after readTimeout() ms
// without data and is cut watchdogInterval() ms after it began (pictures get a longer whole
// transfer than documents: a radar loop is a few megabytes).
class ImageDownload : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kDefaultMaxBytes = 32 * 1024 * 1024;
    static constexpr int kDefaultReadTimeoutMs = 10000;
    static constexpr int kDefaultWatchdogMs = 30000;
    // What the engine may read ahead of us: the cap is checked at most this far past it.
    static constexpr qint64 kReadAheadBytes = 256 * 1024;

    explicit ImageDownload(QObject* parent = nullptr);
    ~ImageDownload() override;

    void setReadTimeout(int ms) { m_readTimeoutMs = ms; }
    void setWatchdogInterval(int ms) { m_watchdogMs = ms; }
    void setMaxBytes(qint64 bytes) { m_maxBytes = bytes; }
    // Asks every cache on the way (proxies included) for a fresh copy.
    void setBypassCache(bool bypass) { m_bypassCache = bypass; }

    // Starts fetching url into folder/fileName. A running download is abandoned first (no signal).
    void start(const QString& url, const QString& folder, const QString& fileName);
    // Ends the running download with Outcome::Cancelled.
    void cancel();
    // Ends the running download without any signal (a newer picture replaces it).
    void abandon();
    bool isRunning() const { return m_reply != nullptr || m_refusalPending; }
    const ImageDownloadResult& result() const { return m_result; }

    // Runs the event loop until the download ends; returns the result (for the command line).
    const ImageDownloadResult& waitForFinished();

    // Whether the bytes decode as a picture; fills size, frames and format of `result`.
    static bool Inspect(const QByteArray& bytes, ImageDownloadResult& result);

Q_SIGNALS:
    // Percent 0-100 (0 while the size is unknown) and a status line such as
    // "Downloading radar.gif: 120 KB of 800 KB".
    void progress(int percent, const QString& status);
    void finished(const ImageDownloadResult& result);

private:
    void onData();
    void onFinished();
    void end(ImageDownloadResult::Outcome outcome, const QString& reason);
    void refuseTooLarge();
    void dropReply();

    QNetworkAccessManager* m_manager;
    QPointer<QNetworkReply> m_reply;
    ReplySizeLimit* m_sizeLimit = nullptr;
    QTimer* m_readTimer;
    QTimer* m_watchdog;
    QByteArray m_body;
    QString m_folder;
    ImageDownloadResult m_result;
    qint64 m_total = -1;
    qint64 m_maxBytes = kDefaultMaxBytes;
    int m_readTimeoutMs = kDefaultReadTimeoutMs;
    int m_watchdogMs = kDefaultWatchdogMs;
    bool m_bypassCache = true;
    bool m_refusalPending = false;
};
