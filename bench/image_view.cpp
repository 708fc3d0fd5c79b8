// The Weather Images page's picture path: from "  Show Image" to the picture painted in a real
// browser view, downloading a 1 MB GIF from a loopback server; and, with
// NIMBORA_BENCH_MEMORY_SECONDS set, the memory of a view that shows a 30-frame radar loop for
// that long (sampled over time, to see that an animation does not grow).
#include "base/AppGlobals.h"
#include "browser/OwnPageGate.h"
#include "browser/PageSchemeHandler.h"
#include "config/Options.h"
#include "images/IImagePageView.h"
#include "images/ImagePageController.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestDataFolder.h"

#include "ProcessTreeMemory.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <unistd.h>

namespace {

// A GIF made by the repository's GIF writer (Python standard library).
QByteArray makeGif(const QString& call)
{
    // Runs python3 with -c to import the repository's gifwriter and write the chosen call's GIF
    // bytes to standard output; whatever the child wrote is returned, and the caller in
    // ShowImageToPainted checks the size.
    QProcess python;
    // The scripts folder becomes the working directory because Python puts the current directory
    // on its module path for -c, which is how "import gifwriter" is found.
    python.setWorkingDirectory(QStringLiteral(NIMBORA_SOURCE_DATA_DIR "/../scripts"));
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, gifwriter; sys.stdout.buffer.write(gifwriter.%1)").arg(call)});
    // Blocks without an event loop for at most 120 s; after that the output read so far is
    // returned.
    python.waitForFinished(120000);
    return python.readAllStandardOutput();
}

// The page's browser, nothing else.
class BrowserOnlyView : public IImagePageView
{
public:
    // Public so the benchmarks can size and show the widget and hand it to pictureComplete.
    QWebEngineView view;
    // Gives the view's profile the program's page scheme, registered in main before QApplication
    // exists, so pages the controller opens through it resolve.
    BrowserOnlyView() { PageSchemeHandler::InstallOn(view.page()->profile()); }
    // The list, caption, message and progress members do nothing: only the browser part of the
    // page is exercised.
    void setRegionItems(const QStringList&) override {}
    void selectRegionItem(int) override {}
    void setMapItems(const QStringList&) override {}
    void selectMapItem(int) override {}
    void setUserImageItems(const QStringList&) override {}
    void selectUserImageItem(int) override {}
    int selectedUserImageItem() const override { return 0; }
    void setCaption(const QString&) override {}
    QString caption() const override { return QString(); }
    void setMessage(const QString&) override {}
    void setDownloadStatus(const QString&) override {}
    void setStatusLine(const QString&) override {}
    void setLinkedIconVisible(bool) override {}
    void setProgress(int, const QString&) override {}
    void hideProgress() override {}
    void setBusyCursor(bool) override {}
    // Opened as the program's views open our pages: through the scheme's gate.
    void showPage(const QUrl& url) override
    {
        OwnPageGate::Open(url);
        view.load(url);
    }
    void resetZoom() override {}
    // The real widget's size, 800 x 600 once the benchmarks resize it, is what the controller is
    // given.
    QSize viewSize() const override { return view.size(); }
    // Fixed answers (scroll and stretch on, proportional off) keep every run on the same layout
    // path.
    bool scrollChecked() const override { return true; }
    bool stretchChecked() const override { return true; }
    bool proportionalChecked() const override { return false; }
    bool quickViewerExists() const override { return false; }
    void showInQuickViewer(const QUrl&, QSize) override {}
    void setQuickViewerWebNotice(bool) override {}
    // Every question is refused and every prompt gets no answer, so no run waits on a dialog.
    bool confirm(const QString&) override { return false; }
    void inform(const QString&) override {}
    std::optional<UserImage> askNewImage() override { return std::nullopt; }
    std::optional<QString> askLink(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    QString currentCity() const override { return QString(); }
    void playSound(const QString&) override {}
};

// runJavaScript answers asynchronously, so the event loop is spun until the callback has set done;
// the captured locals must outlive that callback.
bool pictureComplete(QWebEngineView& view)
{
    bool done = false, complete = false;
    // The && chain yields false, not an error, while the document has no image yet or the first
    // one is not decoded.
    view.page()->runJavaScript(QStringLiteral("document.images.length > 0 && document.images[0].complete && "
                                              "document.images[0].naturalWidth > 0"),
                               [&](const QVariant& v) {
                                   complete = v.toBool();
                                   done = true;
                               });
    // WaitForMoreEvents with a 5 ms limit lets the loop sleep between events instead of spinning.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return complete;
}

// One iteration is the time from showImage to the picture reported complete in the page.
void ShowImageToPainted(benchmark::State& state)
{
    TestDataFolder data;
    LoopbackHttpServer server;
    // Eight noisy frames of 760 x 560 make about 1.1 MB (three made only 0.4 MB).
    const QByteArray picture = makeGif(QStringLiteral("radar_loop(760, 560, 8, noise=True)"));
    // The 900 KiB floor sits under the expected 1.1 MB; SkipWithError before the loop makes the
    // benchmark run no iterations.
    if (picture.size() < 900 * 1024)
        state.SkipWithError("the 1 MB picture could not be made");
    server.route("/ridge/big.gif", LoopbackResponse::text(picture, "image/gif"));
    ResetOptions();
    BrowserOnlyView view;
    view.view.resize(800, 600);
    view.view.show();
    // The controller drives the view only through the IImagePageView interface.
    ImagePageController logic(view);
    for (auto _ : state) {
        bool shown = false;
        // Connected afresh each iteration because shown lives in the loop body; the disconnect
        // below removes the lambda so a later signal cannot write to a dead flag.
        QObject::connect(&logic, &ImagePageController::imageShown, &view.view, [&] { shown = true; });
        logic.showImage(server.url("/ridge/big.gif"));
        // The page is only asked once imageShown has fired, by short-circuit, and both must hold
        // before the iteration ends.
        while (!shown || !pictureComplete(view.view))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QObject::disconnect(&logic, &ImagePageController::imageShown, &view.view, nullptr);
    }
    state.counters["bytes"] = double(picture.size());
}
// Ten fixed iterations, three times over, each one a full download and render.
BENCHMARK(ShowImageToPainted)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

// Shows a 30-frame 600 x 400 loop once and prints the PSS of the process tree at every 5 s mark;
// below 5 seconds only the header is printed.
int memoryRun(int seconds)
{
    TestDataFolder data;
    LoopbackHttpServer server;
    server.route("/ridge/standard/CONUS_loop.gif",
                 LoopbackResponse::text(makeGif(QStringLiteral("radar_loop(600, 400, 30)")), "image/gif"));
    ResetOptions();
    BrowserOnlyView view;
    view.view.resize(800, 600);
    view.view.show();
    ImagePageController logic(view);
    logic.showImage(server.url("/ridge/standard/CONUS_loop.gif"));
    QElapsedTimer clock;
    clock.start();
    std::printf("seconds,pss_kib\n");
    // Marks run 5, 10, 15 and so on up to seconds; for example seconds = 12 gives the marks 5 and
    // 10.
    for (int mark = 5; mark <= seconds; mark += 5) {
        while (clock.elapsed() < mark * 1000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // PSS includes the browser engine's child processes, where the animation is decoded and
        // painted.
        std::printf("%d,%lld\n", mark, MeasureProcessTree().pssKiB);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Initialize comes first so it takes its own --benchmark flags out of argv before QApplication
    // sees the arguments.
    benchmark::Initialize(&argc, argv);
    // With no X display the offscreen platform is chosen; it has to be set before QApplication is
    // built.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As root, Qt WebEngine does not start with its sandbox, so it is turned off there.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // A temporary APPDATA keeps the program's data folder in a directory removed at exit; it is
    // declared before app so it outlives it.
    QTemporaryDir appData;
    qputenv("APPDATA", appData.path().toUtf8());
    PageSchemeHandler::RegisterScheme();
    QApplication app(argc, argv);
    AppGlobals::Initialise();
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so only a
    // positive value replaces the benchmarks with the memory run.
    if (const int seconds = qEnvironmentVariableIntValue("NIMBORA_BENCH_MEMORY_SECONDS"); seconds > 0)
        return memoryRun(seconds);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
