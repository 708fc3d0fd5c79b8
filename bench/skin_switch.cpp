// What skins cost the main window. Run under Xvfb or on a desktop:
//     xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_skin_switch
// First lines: the start-up cost of a skin (ApplySkinAtStart and the window's first painted show,
// with skin 13 against skins off; medians of fresh windows). The benchmarks: a switch from one
// stored skin to the next, from the menu entry to the main window repainted (target < 100 ms).
#include "app/MainWindowWiring.h"
#include "app/SkinWiring.h"
#include "app/TForm1.h"
#include "base/AppGlobals.h"
#include "browser/PageSchemeHandler.h"
#include "config/Options.h"
#include "skins/StoredSkins.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <unistd.h>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct StartCost
{
    double apply = 0; // ApplySkinAtStart
    double show = 0;  // show and paint of the whole window
    double cpu = 0;   // processor time of both (the machine may be busy with other work)
};

StartCost startOnce(bool skins)
{
    ResetOptions();
    Options.SkinsEnabled = skins;
    Options.LastSkin = QString::number(StoredSkins::DefaultNumber);
    TForm1 form;
    MainWindowWiring wiring(form);
    QElapsedTimer t;
    const std::clock_t cpuStart = std::clock();
    t.start();
    form.hooks().applySkinAtStart();
    StartCost cost;
    cost.apply = t.nsecsElapsed() / 1e6;
    t.restart();
    form.show();
    form.repaint();
    cost.show = t.nsecsElapsed() / 1e6;
    cost.cpu = double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
    form.hide();
    return cost;
}

void reportStartUpCost()
{
    startOnce(true); // loads the fonts and styles both runs share
    std::vector<double> applyOn, applyOff, showOn, showOff, cpuOn, cpuOff;
    for (int i = 0; i < 7; ++i) {
        const StartCost off = startOnce(false), on = startOnce(true);
        applyOff.push_back(off.apply);
        applyOn.push_back(on.apply);
        showOff.push_back(off.show);
        showOn.push_back(on.show);
        cpuOff.push_back(off.cpu);
        cpuOn.push_back(on.cpu);
    }
    const double extra = (median(applyOn) + median(showOn)) - (median(applyOff) + median(showOff));
    std::printf("start-up: ApplySkinAtStart %.1f ms with skin 13, %.1f ms off; first show and paint %.1f ms "
                "with, %.1f ms without; a skin costs %.1f ms more (target < 30 ms)\n",
                median(applyOn), median(applyOff), median(showOn), median(showOff), extra);
    std::printf("start-up processor time: %.1f ms with skin 13, %.1f ms without: %.1f ms more\n",
                median(cpuOn), median(cpuOff), median(cpuOn) - median(cpuOff));
}

// The main window with its wiring, started with the default skin and on screen.
struct ShownMainWindow
{
    ShownMainWindow() : wiring(form)
    {
        ResetOptions();
        form.hooks().applySkinAtStart();
        form.resize(900, 650);
        form.show();
        form.repaint();
    }
    TForm1 form;
    MainWindowWiring wiring;
};

void BM_SwitchStoredSkinAndRepaint(benchmark::State& state)
{
    ShownMainWindow shown;
    int number = 0;
    for (auto _ : state) {
        number = (number + 1) % StoredSkins::Count;
        shown.wiring.skins().storedSkinEntry(number)->trigger();
        shown.form.repaint();
    }
}
BENCHMARK(BM_SwitchStoredSkinAndRepaint)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_SkinSupportOffAndOnAgain(benchmark::State& state)
{
    ShownMainWindow shown;
    const MainMenu& menu = shown.form.mainMenu();
    for (auto _ : state) {
        (menu.skinSupportOn->isChecked() ? menu.skinSupportOff : menu.skinSupportOn)->trigger();
        shown.form.repaint();
    }
}
BENCHMARK(BM_SkinSupportOffAndOnAgain)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir appData;
    qputenv("APPDATA", appData.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") && getuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    PageSchemeHandler::RegisterScheme();
    QApplication app(argc, argv);
    AppGlobals::Initialise();
    reportStartUpCost();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
