// Memory of the real main window while its Weather Images page shows an animated 30-frame radar
// loop: the window with all its wiring, the page chosen by its button, the loop downloaded from a
// loopback server by "Show Image". Every NIMBORA_SAMPLE_SECONDS (default 30) for
// NIMBORA_LOOP_SECONDS (default 600) it prints the RSS and PSS of this process and the browser
// engine's helper processes together, as CSV. bench/image_loop_memory.sh runs it under Xvfb and
// reports the growth.
#include "app/AppStartup.h"
#include "app/ImagePageWiring.h"
#include "app/MainWindowWiring.h"
#include "app/TForm1.h"
#include "base/AppGlobals.h"
#include "browser/PageSchemeHandler.h"
#include "config/Options.h"
#include "images/ImagePageController.h"
#include "pages/IPageView.h"
#include "support/LoopbackHttpServer.h"

#include "ProcessTreeMemory.h"

#include <cstdio>
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <unistd.h>

namespace {

QByteArray radarLoop()
{
    QProcess python;
    python.setWorkingDirectory(QStringLiteral(NIMBORA_SOURCE_DATA_DIR "/../scripts"));
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, gifwriter; "
                                 "sys.stdout.buffer.write(gifwriter.radar_loop(600, 400, 30))")});
    python.waitForFinished(120000);
    return python.readAllStandardOutput();
}

} // namespace

int main(int argc, char** argv)
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QTemporaryDir appData;
    qputenv("APPDATA", appData.path().toUtf8());
    PageSchemeHandler::RegisterScheme();
    QApplication app(argc, argv);
    AppGlobals::Initialise();
    AppStartup::PrepareDataFolder();
    ResetOptions();
    LoadOptions();

    const QByteArray loop = radarLoop();
    if (loop.isEmpty()) {
        std::fprintf(stderr, "the radar loop could not be made\n");
        return 1;
    }
    LoopbackHttpServer server;
    server.route("/ridge/standard/CONUS_loop.gif", LoopbackResponse::text(loop, "image/gif"));

    TForm1 form;
    MainWindowWiring wiring(form);
    form.resize(980, 700);
    form.show();
    form.clickPageButton(ImagesPage);
    wiring.images().controller().showImage(server.url("/ridge/standard/CONUS_loop.gif"));

    const int seconds = qEnvironmentVariableIntValue("NIMBORA_LOOP_SECONDS") > 0
                            ? qEnvironmentVariableIntValue("NIMBORA_LOOP_SECONDS")
                            : 600;
    const int step = qEnvironmentVariableIntValue("NIMBORA_SAMPLE_SECONDS") > 0
                         ? qEnvironmentVariableIntValue("NIMBORA_SAMPLE_SECONDS")
                         : 30;
    std::printf("# loop of %lld bytes, 30 frames\nseconds,rss_kib,pss_kib\n",
                static_cast<long long>(loop.size()));
    QElapsedTimer clock;
    clock.start();
    QTimer sampler;
    int next = 0;
    QObject::connect(&sampler, &QTimer::timeout, &app, [&] {
        if (clock.elapsed() < next * 1000LL)
            return;
        const ProcessTreeMemory m = MeasureProcessTree();
        std::printf("%d,%lld,%lld\n", next, m.rssKiB, m.pssKiB);
        std::fflush(stdout);
        next += step;
        if (next > seconds)
            QCoreApplication::exit(0); // not quit(): the main window answers a close request by hiding
    });
    sampler.start(200);
    return app.exec();
}
