// Cost of reading a forecast: the whole ReadWeatherDocument beside pugixml's bare parse of the
// same bytes with the same options. Goal: the reading costs at most 3 times the bare parse.
#include "weather/DwmlReader.h"

#include <benchmark/benchmark.h>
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
