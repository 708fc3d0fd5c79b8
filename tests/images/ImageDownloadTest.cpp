// One picture download against a server that never stops sending, while the window is busy.
#include "images/ImageDownload.h"
#include "base/ErrorLog.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>
#include <QThread>

namespace {

// A loopback server on a thread of its own: it goes on sending while the test's thread is busy,
// as a real server does while the window paints the progress.
class ServerThread
{
public:
    ServerThread()
    {
        m_context.moveToThread(&m_thread);
        m_thread.start();
        run([this] { m_server = new LoopbackHttpServer; });
    }
    ~ServerThread()
    {
        run([this] { delete m_server; });
        m_thread.quit();
        m_thread.wait();
    }
    LoopbackHttpServer& server() { return *m_server; }
    template <typename F> void run(F work)
    {
        QMetaObject::invokeMethod(&m_context, work, Qt::BlockingQueuedConnection);
    }

private:
    QThread m_thread;
    QObject m_context;
    LoopbackHttpServer* m_server = nullptr;
};

} // namespace

TEST(ImageDownloadTest, AnEndlessReplyIsCutNearTheCapWhileTheWindowIsBusy)
{
    TestDataFolder data;
    ErrorLog::Open(data.path() + QStringLiteral("error.log"));
    const qint64 cap = 4 * 1024 * 1024;
    const struct
    {
        const char* name;
        bool declareLength;
    } cases[] = {
        // Only counting the bytes as they arrive shows this one's size.
        {.name = "without a length", .declareLength = false},
        {.name = "with its length", .declareLength = true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerThread thread;
        thread.run([&] {
            thread.server().route(QStringLiteral("/endless.gif"),
                                  LoopbackResponse::flood(600LL * 1024 * 1024, c.declareLength));
        });
        ImageDownload download;
        download.setMaxBytes(cap);
        download.setWatchdogInterval(60000); // the cap must end it, not the clock
        // What the window does with every progress report: it repaints the progress bar.
        QObject::connect(&download, &ImageDownload::progress, [] { QThread::msleep(2); });
        download.start(thread.server().url(QStringLiteral("/endless.gif")),
                       data.path() + QStringLiteral("Temp"), QStringLiteral("endless.gif"));
        const ImageDownloadResult& result = download.waitForFinished();
        EXPECT_EQ(int(result.outcome), int(ImageDownloadResult::Outcome::Failed));
        EXPECT_EQ(result.reason, QStringLiteral("larger than 4 MiB"));
        // The server could hand the sockets' buffers a few megabytes more, never hundreds.
        EXPECT_LT(thread.server().floodBytesSent(), cap + 24 * 1024 * 1024);
        EXPECT_FALSE(QFile::exists(data.path() + QStringLiteral("Temp/endless.gif")));
    }
    EXPECT_TRUE(QString::fromUtf8(data.readFile(QStringLiteral("error.log")))
                    .contains(QStringLiteral("/endless.gif: larger than 4 MiB")));
    ErrorLog::Close();
}
