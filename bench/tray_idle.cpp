// Idle cost of the tray: the two icons, the once-a-second tick, hover polling and the popup's
// refresh, with no window shown, for a number of seconds (default 60). Prints the CPU time used
// as a percentage of one core. Run it on a display with a tray host, e.g.
//   xvfb-run -a sh -c 'trayer --edge top --align right --SetDockType true & sleep 1; bench_tray_idle 60'
#include "base/AppGlobals.h"
#include "config/Options.h"
#include "tray/ITrayHost.h"
#include "tray/TrayIcons.h"
#include "tray/TrayPresence.h"
#include "weather/NOAAWeather.h"

#include <cstdio>
#include <QApplication>
#include <QElapsedTimer>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTimer>
#include <sys/resource.h>

namespace {

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class IdleHost : public ITrayHost
{
};

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir appData;
    qputenv("APPDATA", appData.path().toUtf8());
    QApplication app(argc, argv);
    AppGlobals::Initialise();
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 60;

    ResetOptions();
    Options.EnhancedTrayLines = DefaultEnhancedTrayLines();
    TNOAAWeather record;
    record.CityName = "Springfield";
    record.Temperature = "75";
    record.TempUnit = "F";
    record.Conditions = "Light Rain";
    record.IconName = "ra";
    IdleHost host;
    ProgramWeatherSource source(record);
    TrayPresence tray(&host, &source);
    tray.start();

    // Let the tray host dock the icons before measuring.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 2000)
        app.processEvents(QEventLoop::AllEvents, 50);

    const double cpuBefore = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    app.exec();
    const double cpu = CpuSeconds() - cpuBefore;
    const double elapsed = wall.elapsed() / 1000.0;
    std::printf("tray available: %s, icon redraws: %d\n",
                QSystemTrayIcon::isSystemTrayAvailable() ? "yes" : "no", tray.icons().redrawCount());
    std::printf("idle %.1f s: cpu %.3f s = %.3f %% of one core\n", elapsed, cpu, 100.0 * cpu / elapsed);
    return 0;
}
