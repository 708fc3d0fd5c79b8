#!/usr/bin/env bash
# A short fuzzing run for CI: builds fuzz_dwml and fuzz_pages with clang in its own build
# folder (first argument, default build-fuzz/) and runs it for NIMBORA_FUZZ_SECONDS (default 30)
# each, on the service's real documents. Exit 77 (skipped) when clang is not installed.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$src/build-fuzz}"
seconds="${NIMBORA_FUZZ_SECONDS:-30}"
clang="$(command -v clang++-14 || command -v clang++ || true)"
if [ -z "$clang" ]; then
    echo "clang++ is not installed: fuzzing skipped"
    exit 77
fi
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$src" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$clang" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DNIMBORA_BUILD_FUZZERS=ON -DNIMBORA_BUILD_TESTS=OFF -DNIMBORA_BUILD_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$build" --target fuzz_dwml fuzz_pages -j2

# New inputs go to the first folder; the real documents are read-only seeds.
corpus="$build/fuzz-corpus/dwml"
mkdir -p "$corpus"
seeds=()
[ -d "$src/tests/fixtures/dwml" ] && seeds+=("$src/tests/fixtures/dwml")
"$build/fuzz/fuzz_dwml" "$corpus" "${seeds[@]}" -dict="$src/fuzz/dwml.dict" \
    -max_total_time="$seconds" -max_len=20000 -rss_limit_mb=1024 -timeout=10 -print_final_stats=1

# The page writers and the search page's reader, seeded with the real forecast page.
pages_corpus="$build/fuzz-corpus/pages"
mkdir -p "$pages_corpus"
page_seeds=()
[ -d "$src/tests/fixtures/html" ] && page_seeds+=("$src/tests/fixtures/html")
exec "$build/fuzz/fuzz_pages" "$pages_corpus" "${page_seeds[@]}" -max_total_time="$seconds" \
    -max_len=20000 -rss_limit_mb=1024 -timeout=10 -print_final_stats=1
