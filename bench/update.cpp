// One whole weather update against the loopback service double: sun POST and forecast GET on
// 127.0.0.1, the document saved and read, the forecast, conditions and no-alerts pages written.
#include "base/AppGlobals.h"
#include "config/CityList.h"
#include "config/Options.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestDataFolder.h"
#include "update/UpdateCycle.h"
#include "update/WeatherSession.h"
#include "weather/NOAAWeather.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

static void WholeUpdate(benchmark::State& state)
{
    TestDataFolder data;
    LoopbackHttpServer server;
    const QString installed = QStringLiteral(NIMBORA_SOURCE_DATA_DIR "/Html/");
    // The three pages are copied from the installed data; a file that cannot be opened is skipped
    // without stopping the benchmark.
    for (const char* file : {"templates/conditions.html", "templates/noalerts.html", "error.html"}) {
        QFile source(installed + QLatin1String(file));
        if (source.open(QIODevice::ReadOnly))
            data.writeFile(QStringLiteral("Html/") + QLatin1String(file), source.readAll());
    }
    // Every service points at the loopback server's base URL, so each request of the update stays
    // on 127.0.0.1.
    data.writeFile(
        "settings.ini",
        QStringLiteral("[Services]\r\nForecast=%1\r\nSunMoon=%1\r\nSunSource=form\r\nWeatherApi=%1\r\n")
            .arg(server.baseUrl())
            .toUtf8());
    // One city whose forecast URL is the server's /MapClick.php route, answered by the DWML
    // fixture routed below.
    data.writeFile(
        "weatherdata.ini",
        QStringLiteral("[Forecasts]\r\nTotal=1\r\nLastIdx=0\r\nCIdx=0\r\n[Forecast0]\r\nCity=Denver,CO\r\n"
                       "CityCode=%1\r\nSunCity=Denver, CO\r\nSite=BOU\r\n")
            .arg(server.url("/MapClick.php?lat=39.53&lon=-104.91"))
            .toUtf8());
    server.route("/MapClick.php",
                 LoopbackResponse::file(FixturePath("dwml/denver-co-2020-12-30.xml"), "text/xml"));
    // The sun POST gets these two lines back as plain text.
    server.route("/cgi-bin/aa_pap.pl", LoopbackResponse::text("Sunrise 7:21 a.m.\r\nSunset 4:45 p.m.\r\n"));
    // Options are reset, then loaded from the settings.ini written above, and the city list read,
    // all before the timed loop.
    ResetOptions();
    LoadOptions();
    CityList::LoadCityList();

    // Each iteration is one whole update; the server and files live across iterations, so every
    // pass sees the same fixtures.
    for (auto _ : state) {
        UpdateCycle::Instance().runWeatherUpdate();
        if (WeatherSession::Instance().lastUpdateFailed())
            state.SkipWithError("update failed");
    }
}
// Five repetitions, with only their aggregates reported, in milliseconds.
BENCHMARK(WholeUpdate)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Both variables are set before QApplication is built, so it starts on the offscreen platform
    // and the data goes to the temporary folder.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir appData;
    qputenv("APPDATA", appData.path().toUtf8());
    QApplication app(argc, argv);
    AppGlobals::Initialise();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "weather/Http.h"
// Times a single GET of the forecast fixture alone, without the parsing and page writing of an
// update.
static void GetOnly(benchmark::State& state)
{
    LoopbackHttpServer server;
    server.route("/MapClick.php",
                 LoopbackResponse::file(FixturePath("dwml/denver-co-2020-12-30.xml"), "text/xml"));
    for (auto _ : state)
        benchmark::DoNotOptimize(HttpGet(server.url("/MapClick.php?x=1")));
}
BENCHMARK(GetOnly)->Unit(benchmark::kMillisecond);
// Times a single form POST to the sun route alone.
static void PostOnly(benchmark::State& state)
{
    LoopbackHttpServer server;
    server.route("/cgi-bin/aa_pap.pl", LoopbackResponse::text("Sunrise 7:21 a.m.\r\nSunset 4:45 p.m.\r\n"));
    for (auto _ : state)
        benchmark::DoNotOptimize(HttpPostForm(server.url("/cgi-bin/aa_pap.pl"), {"a=1"}));
}
BENCHMARK(PostOnly)->Unit(benchmark::kMillisecond);
