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

work=$(mktemp -d)
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/site" "$work/appdata/Nimbora"
cp "$(dirname "$0")/../tests/fixtures/dwml/denver-co-2020-12-30.xml" "$work/site/MapClick.php"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/site" >/dev/null 2>&1 &
server=$!
base="http://127.0.0.1:$port"
cat > "$work/appdata/Nimbora/settings.ini" <<INI
[Services]
Forecast=$base
SunMoon=$base
WebSite=$base
AreaImages=$base
[General]
DisableLoadScreen=1
[WindowState]
StartHidden=1
INI
cat > "$work/appdata/Nimbora/weatherdata.ini" <<INI
[Forecasts]
Total=1
LastIdx=0
CIdx=0
[Forecast0]
City=Denver,CO
CityCode=$base/MapClick.php?lat=39.53&lon=-104.91
Site=BOU
SunCity=Denver, CO
INI
export APPDATA="$work/appdata"
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
sleep 0.5

echo "Nimbora, hidden start:"
"$BUILD/bench/bench_tray_start" "$RUNS" "$BUILD/src/nimbora" | sed 's/^/  /'
echo "bare Qt tray program:"
"$BUILD/bench/bench_tray_start" "$RUNS" "$BUILD/bench/bench_bare_tray" | sed 's/^/  /'
