#!/usr/bin/env bash
# Demonstrates Nimbora without the Internet: starts the loopback weather service
# (scripts/demo-service.py) on 127.0.0.1, makes a throw-away data folder whose settings point
# every outside service at it and whose city list holds one city (Tulsa, OK, with a hazard),
# then starts nimbora on the user's display, or under Xvfb with a tray host when there is none.
#
# Usage: scripts/demo.sh [--fixture FILE] [--desklet] [--keep] [--no-gui] [-- NIMBORA_ARGS...]
#   --fixture FILE  forecast document to serve (default: the Tulsa document with a hazard)
#   --desklet       also show the desktop desklet
#   --keep          keep the data folder afterwards (its path is printed)
#   --no-gui        only the service and the data folder; waits until Ctrl+C (for nimbora-cli)
# NIMBORA_BUILD_DIR picks the build folder (default build/). Build first: ./scripts/build.sh
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${NIMBORA_BUILD_DIR:-$root/build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
fixture=""
desklet=0
keep=0
gui=1
while [ $# -gt 0 ]; do
    case "$1" in
    --fixture) fixture="$2"; shift 2 ;;
    --desklet) desklet=1; shift ;;
    --keep) keep=1; shift ;;
    --no-gui) gui=0; shift ;;
    --) shift; break ;;
    -h | --help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "demo.sh: unknown argument $1 (see --help)" >&2; exit 64 ;;
    esac
done

if [ -z "$fixture" ]; then
    fixture=$(ls "$root"/tests/fixtures/dwml/tulsa-ok-*-hazard.xml 2>/dev/null | head -n 1 || true)
fi
if [ -z "$fixture" ] || [ ! -f "$fixture" ]; then
    echo "demo.sh: no forecast document found; give one with --fixture FILE" >&2
    exit 66
fi
nimbora="$build/src/nimbora"
cli="$build/src/nimbora-cli"
if [ "$gui" -eq 1 ] && [ ! -x "$nimbora" ]; then
    echo "demo.sh: $nimbora not found; build first with ./scripts/build.sh" >&2
    exit 66
fi
python=/usr/bin/python3
[ -x "$python" ] || python=python3

work=$(mktemp -d "${TMPDIR:-/tmp}/nimbora-demo.XXXXXX")
chmod 700 "$work"
pids=()
gui_started=0
cleanup() {
    # Ctrl+C: Nimbora ends through its own exit command, as from a second copy.
    if [ "$gui_started" -eq 1 ] && [ -n "${pids[1]:-}" ] && kill -0 "${pids[1]}" 2>/dev/null; then
        QT_QPA_PLATFORM=offscreen timeout 20 "$nimbora" /exit >/dev/null 2>&1 || true
        for _ in $(seq 50); do
            kill -0 "${pids[1]}" 2>/dev/null || break
            sleep 0.2
        done
    fi
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    if [ "$keep" -eq 1 ]; then
        echo "demo.sh: data folder kept in $work/appdata/Nimbora" >&2
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# 1. The loopback service, on a port the system picks.
# The service moves the document's times to now and names every picture: a quick check first,
# so a document it cannot move is reported instead of showing weather years old.
if ! "$python" "$root/scripts/demo-service.py" --dwml "$fixture" --maps "$root/data/maps.xml" --check; then
    echo "demo.sh: the demo service cannot serve $fixture as current weather" >&2
    exit 65
fi
"$python" "$root/scripts/demo-service.py" --dwml "$fixture" --maps "$root/data/maps.xml" --port-file "$work/port" \
    2>"$work/service.log" &
pids+=($!)
for _ in $(seq 50); do
    [ -s "$work/port" ] && break
    sleep 0.1
done
if [ ! -s "$work/port" ]; then
    echo "demo.sh: the demo service did not start:" >&2
    cat "$work/service.log" >&2
    exit 1
fi
port=$(cat "$work/port")
base="http://127.0.0.1:$port"

# 2. The data folder: every service at the loopback address, one city served by it.
export APPDATA="$work/appdata"
data="$APPDATA/Nimbora"
mkdir -p "$data"
{
    echo "[Services]"
    for key in Forecast SunMoon AreaImages NationalMap RadarImages SatelliteImages \
        TropicalImages Satellite WebSite Video Updates Radar WeatherApi; do
        echo "$key=$base"
    done
    echo "DonationPage=$base/donate"
    echo
    echo "[Desklets]"
    echo "UseMainDesklet=$desklet"
} >"$data/settings.ini"
cat >"$data/weatherdata.ini" <<EOF
[Forecasts]
Total=1
LastIdx=0
CIdx=0

[Forecast0]
City=Tulsa, OK
CityCode=$base/MapClick.php?lat=36.19&lon=-95.94
NoaaCity=3 Miles NNW Tulsa OK
Radar=$base/noaa/noaa.gif
Site=TSA
Zone=KTUL
SunCity=Tulsa, OK
EOF

echo "demo.sh: weather service at $base (log: $work/service.log)"
echo "demo.sh: data folder $data"
echo "demo.sh: try also: APPDATA=$APPDATA $cli update"

if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1 # Chromium refuses root with its sandbox on
fi
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    mkdir -m 700 "$work/runtime"
    export XDG_RUNTIME_DIR="$work/runtime"
fi

if [ "$gui" -eq 0 ]; then
    echo "demo.sh: service running; Ctrl+C ends it"
    wait "${pids[0]}"
    exit 0
fi

# 3. Nimbora, on the user's display or on a virtual one with a tray host.
gui_started=1
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    "$nimbora" "$@" &
    pids+=($!)
    wait "${pids[-1]}" || true
else
    if ! command -v xvfb-run >/dev/null; then
        echo "demo.sh: no display and no xvfb-run (apt install xvfb xauth trayer)" >&2
        exit 69
    fi
    echo "demo.sh: no display: running under Xvfb (Ctrl+C ends the demo)"
    xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
        if command -v trayer >/dev/null; then
            trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
                --expand true --transparent false >/dev/null 2>&1 &
            sleep 1
        fi
        "$@"
        status=$?
        kill %1 2>/dev/null
        exit $status' demo "$nimbora" "$@" &
    pids+=($!)
    wait "${pids[-1]}" || true
fi
