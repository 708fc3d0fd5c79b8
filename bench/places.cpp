// Prefix lookups in the installed places table, as the location window makes them per key typed.
// The goal is well under 1 ms per lookup.
#include "locations/PlacesTable.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

const PlacesTable& table()
{
    static PlacesTable t;
    static const bool loaded =
        t.load(QStringLiteral(NIMBORA_SOURCE_DATA_DIR "/") + QLatin1String(PlacesTable::kRelativePath));
    if (!loaded)
        std::abort();
    return t;
}

void BM_PlacesLoad(benchmark::State& state)
{
    for (auto _ : state) {
        PlacesTable t;
        benchmark::DoNotOptimize(
            t.load(QStringLiteral(NIMBORA_SOURCE_DATA_DIR "/") + QLatin1String(PlacesTable::kRelativePath)));
    }
}
BENCHMARK(BM_PlacesLoad)->Unit(benchmark::kMillisecond);

// One lookup per text; "S" and "San" are the widest name prefixes, "9" the widest ZIP prefix.
void BM_PlacesPrefix(benchmark::State& state, const char* text)
{
    const PlacesTable& t = table();
    const QString query = QString::fromUtf8(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(t.suggest(query, 8));
}
BENCHMARK_CAPTURE(BM_PlacesPrefix, S, "S")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlacesPrefix, San, "San")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlacesPrefix, Fres, "Fres")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlacesPrefix, SpringfieldComma, "Springfield, M")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlacesPrefix, Zip9, "9")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlacesPrefix, Zip937, "937")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlacesPrefix, Unknown, "Xyzzy")->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
