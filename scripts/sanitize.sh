#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer in a build folder of
# its own (first argument, default build-sanitize/) and runs it under Xvfb as test.sh does. Slow
# (the whole build again, and every test at a third of its speed): CI runs it only with
# NIMBORA_SANITIZE=1. Leak reports are off: Qt and the web engine keep their caches to the end of
# the process by design; growth over time is what bench_soak measures. Further arguments go to CTest.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$src/build-sanitize}"
shift || true
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMBORA_PCH=OFF \
        -DNIMBORA_BUILD_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
        -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined"
fi
start=$(date +%s)
cmake --build "$build" -j2
# No strict_string_checks: it takes strndup of a buffer without a terminating zero for an overflow,
# and the X keyboard library reads atom names that way when any window connects to X. No
# new_delete_type_mismatch: the browser engine's own library frees its objects with sized deletes
# of a base type, and every frame of those reports lies inside it (134 in one run, none in ours).
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=0:new_delete_type_mismatch=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The fuzzers run in their own build (fuzz/run-smoke.sh) and already carry both sanitizers.
status=0
(cd "$build" && xvfb-run -a -s "-screen 0 1280x1024x24" "$src/scripts/test-session.sh" --output-on-failure \
    -j2 -LE fuzz --timeout 900 "$@") || status=$?
echo "sanitize: build and suite took $(( $(date +%s) - start )) s, exit $status"
exit $status
