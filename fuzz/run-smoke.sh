#!/usr/bin/env bash
# A short fuzzing run of the readers for CI: builds the libFuzzer targets with clang in their own
# build folder (first argument, default build-fuzz/) and runs each on the services' real replies
# and the installed files, sharing NIMBORA_FUZZ_SECONDS (default 30, wall time) between them, one
# after the other; NIMBORA_FUZZ_SECONDS=9600 gives each of the eight 20 minutes.
# NIMBORA_FUZZ_TARGETS="ini text" runs only those. Exit 77 (skipped) when clang is not installed;
# a finding exits 1 (libFuzzer's own exit code for one is 77, which CTest would count as a skip).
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
read -r -a targets <<< "${NIMBORA_FUZZ_TARGETS:-dwml forecast_api pages ini text alerts alert_processor maps}"
cmake --build "$build" --target "${targets[@]/#/fuzz_}" -j2

# Target name, its seed folders (read-only) and its dictionary.
declare -A seeds=([dwml]="tests/fixtures/dwml" [forecast_api]="tests/fixtures/nws-api tests/fixtures/usno"
    [pages]="tests/fixtures/html" [ini]="fuzz/seeds/ini data/skins" [text]="data/Html/templates"
    [alerts]="fuzz/seeds/alerts tests/fixtures/dwml" [alert_processor]="fuzz/seeds/alerts tests/data/alerts"
    [maps]="fuzz/seeds/maps")
declare -A dicts=([dwml]="fuzz/dwml.dict" [forecast_api]="fuzz/forecast_api.dict" [pages]="" [ini]="fuzz/ini.dict"
    [text]="" [alerts]="" [alert_processor]="" [maps]="")
# Real forecast documents are about 15 KB, the API's replies up to 10 KB (the hourly one is cut),
# the INI files and templates a few KB, maps.xml 12 KB.
declare -A lengths=([dwml]=20000 [forecast_api]=12000 [pages]=20000 [ini]=8192 [text]=8192 [alerts]=20000
    [alert_processor]=20000 [maps]=16384)
# The targets that write files do so in memory where /dev/shm exists: every write is flushed.
if [ -d /dev/shm ]; then export TMPDIR="${TMPDIR:-/dev/shm}"; fi
# The seconds are wall time for all targets together: each gets an equal part of what is left,
# less the two seconds or so a target needs to start and load its corpus.
deadline=$(( $(date +%s) + seconds ))
left=${#targets[@]}
for target in "${targets[@]}"; do
    share=$(( (deadline - $(date +%s)) / left - 2 ))
    [ "$share" -ge 1 ] || share=1
    left=$(( left - 1 ))
    # New inputs go to the first folder; the real documents are read-only seeds.
    corpus="$build/fuzz-corpus/$target"
    mkdir -p "$corpus"
    folders=()
    for folder in ${seeds[$target]}; do
        [ -d "$src/$folder" ] && folders+=("$src/$folder")
    done
    echo "== fuzz_$target for $share s"
    dict=()
    [ -n "${dicts[$target]}" ] && dict=(-dict="$src/${dicts[$target]}")
    "$build/fuzz/fuzz_$target" "$corpus" "${folders[@]}" "${dict[@]}" \
        -max_total_time="$share" -max_len="${lengths[$target]}" -rss_limit_mb=1024 -timeout=10 -print_final_stats=1 \
        -error_exitcode=1 -timeout_exitcode=1
done
echo "== fuzzing took $(( $(date +%s) - deadline + seconds )) s of $seconds"
