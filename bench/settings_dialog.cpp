// Time until the settings dialog is on screen: its creation (once at start-up) and its show
// (loading every page from settings.ini and painting). Run under Xvfb or on a desktop:
//     xvfb-run -a build/bench/bench_settings_dialog
// The first line is the cold figure of a fresh process, the benchmarks the warm ones.
#include "base/AppGlobals.h"
#include "config/CityList.h"
#include "config/IniFile.h"
#include "config/Settings.h"
#include "settings_dialog/TSettingsFrm.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Waits for the dialog's first paint.
class PaintWatch : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

void ShowAndWaitForPaint(TSettingsFrm& dialog)
{
    PaintWatch watch;
    dialog.installEventFilter(&watch);
    dialog.ShowSettings();
    dialog.show();
    while (!watch.painted)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    dialog.removeEventFilter(&watch);
}

void PrepareData()
{
    const QString data = DataFolder();
    for (const char* pack : {"noaa", "storm", "icons"}) {
        QDir().mkpath(data + QStringLiteral("Html/images/conditions/") + QLatin1String(pack));
    }
    IniFile cities(CityList::FileName());
    cities.writeInteger(QStringLiteral("Forecasts"), QStringLiteral("Total"), 3);
    for (int i = 0; i < 3; ++i)
        cities.writeString(QStringLiteral("Forecast%1").arg(i), QStringLiteral("City"),
                           QStringLiteral("City %1").arg(i));
    cities.updateFile();
    IniFile settings(Settings::FilePath());
    settings.writeString(QStringLiteral("General"), QStringLiteral("WeatherPack"), QStringLiteral("storm"));
    settings.updateFile();
}

void BM_CreateDialog(benchmark::State& state)
{
    for (auto _ : state) {
        TSettingsFrm dialog(nullptr);
        benchmark::DoNotOptimize(&dialog);
    }
}
BENCHMARK(BM_CreateDialog)->Unit(benchmark::kMillisecond);

void BM_FirstShowOfANewDialog(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto* dialog = new TSettingsFrm(nullptr);
        state.ResumeTiming();
        ShowAndWaitForPaint(*dialog);
        state.PauseTiming();
        dialog->hide();
        delete dialog;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstShowOfANewDialog)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir appData;
    qputenv("APPDATA", appData.path().toUtf8());
    QApplication app(argc, argv);
    AppGlobals::Initialise();
    PrepareData();

    // Cold: the first dialog of the process, as the program makes and shows it.
    QElapsedTimer t;
    t.start();
    auto* dialog = new TSettingsFrm(nullptr);
    const qint64 created = t.nsecsElapsed();
    ShowAndWaitForPaint(*dialog);
    const qint64 shown = t.nsecsElapsed() - created;
    std::printf("cold: create %.1f ms, first show %.1f ms (target: show < 150 ms)\n", created / 1e6,
                shown / 1e6);
    delete dialog;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
