#!/usr/bin/env bash
# Start to the tray icons, in one run: Nimbora started hidden (its first update answered by a
# local copy of a real forecast document) beside a bare Qt tray program, each started RUNS times
# (default 15) on a virtual display and a session bus of the script's own, where the benchmark
# program is the panel's tray watcher. Goal: a hidden start reaches the tray within 150 ms.
#   bench/tray_start.sh [build-dir]
set -euo pipefail
RUNS="${RUNS:-15}"
if [ "${1:-}" = "--inside" ]; then
    BUILD="$2"
else
    BUILD="$(realpath "${1:-build}")"
fi
for program in src/nimbora bench/bench_tray_start bench/bench_bare_tray; do
    [ -x "$BUILD/$program" ] || { echo "no $BUILD/$program: build it first"; exit 1; }
done

# Once more on a display and a bus of its own.
if [ "${1:-}" != "--inside" ]; then
    xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- "$0" --inside "$BUILD" 2>&1 |
        grep -v "Failed to set fd limit"
    exit "${PIPESTATUS[0]}"
fi

. "$(dirname "$0")/forecast-double.sh"
forecast_double 1
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
sleep 0.5

echo "Nimbora, hidden start:"
"$BUILD/bench/bench_tray_start" "$RUNS" "$BUILD/src/nimbora" | sed 's/^/  /'
echo "bare Qt tray program:"
"$BUILD/bench/bench_tray_start" "$RUNS" "$BUILD/bench/bench_bare_tray" | sed 's/^/  /'
