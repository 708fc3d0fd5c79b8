// Cost of reading a forecast: the whole ReadWeatherDocument beside pugixml's bare parse of the
// same bytes with the same options. Goal: one reading costs at most 2 times the bare parse; the
// figure to report is the "ratio" counter of BM_ReadingOverBareParse, which times the two in
// turn so that a busy machine slows both alike.
#include "weather/DwmlReader.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <iterator>
#include <pugixml.hpp>
#include <QFile>

namespace {

// The largest of the service's real documents.
const QString kFixture =
    QStringLiteral(NIMBORA_FIXTURES_DIR "/dwml/riverlea-oh-2016-02-27-reformatted-hazard.xml");

QByteArray fixtureBytes()
{
    QFile file(kFixture);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void BM_BareParse(benchmark::State& state)
{
    const QByteArray bytes = fixtureBytes();
    for (auto _ : state) {
        pugi::xml_document doc;
        const auto parsed = doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                                            DwmlParseFlags(), pugi::encoding_auto);
        benchmark::DoNotOptimize(parsed.status);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_BareParse);

void BM_ReadWeatherXml(benchmark::State& state)
{
    const QByteArray bytes = fixtureBytes();
    for (auto _ : state) {
        TNOAAWeather record;
        const DwmlReadResult result = ReadWeatherXml(bytes, record, {});
        if (!result.succeeded())
            state.SkipWithError("reading failed");
        benchmark::DoNotOptimize(result.periods.size());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadWeatherXml);

// Documents as the service sends them, and the largest one with its values spread over lines.
const char* const kRatioFixtures[] = {
    "tulsa-ok-2020-11-09-afternoon-13periods-hazard.xml",
    "denver-co-2020-12-30.xml",
    "riverlea-oh-2016-02-27-reformatted-hazard.xml",
};

// A bare parse and a reading of the same bytes in turn, each timed on its own.
void BM_ReadingOverBareParse(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const char* const name = kRatioFixtures[state.range(0)];
    QFile file(QStringLiteral(NIMBORA_FIXTURES_DIR "/dwml/") + QLatin1String(name));
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    state.SetLabel(name);
    Clock::duration bare{};
    Clock::duration reading{};
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            pugi::xml_document doc;
            const auto parsed = doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                                                DwmlParseFlags(), pugi::encoding_auto);
            benchmark::DoNotOptimize(parsed.status);
        }
        const auto parsedAt = Clock::now();
        {
            TNOAAWeather record;
            const DwmlReadResult result = ReadWeatherXml(bytes, record, {});
            benchmark::DoNotOptimize(result.periods.size());
        }
        const auto readAt = Clock::now();
        bare += parsedAt - start;
        reading += readAt - parsedAt;
    }
    state.counters["ratio"] = static_cast<double>(reading.count()) / static_cast<double>(bare.count());
}
BENCHMARK(BM_ReadingOverBareParse)->DenseRange(0, std::size(kRatioFixtures) - 1);

// The whole reading as the update runs it: open, read the file, parse and fill.
void BM_ReadWeatherDocument(benchmark::State& state)
{
    for (auto _ : state) {
        TNOAAWeather record;
        const DwmlReadResult result = ReadWeatherDocument(kFixture, record, {true, {}, {}});
        if (!result.succeeded())
            state.SkipWithError("reading failed");
        benchmark::DoNotOptimize(result.periods.size());
    }
}
BENCHMARK(BM_ReadWeatherDocument);

} // namespace

BENCHMARK_MAIN();
