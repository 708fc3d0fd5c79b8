#!/usr/bin/env bash
# Pictures of Nimbora following the desktop's light or dark preference, at 1x and 2x, on Xvfb
# with openbox and a stand-in settings portal (scripts/portal-double.py) on a private session bus:
#   main-light, main-dark: the main window with the demo's weather, the portal switched live;
#   settings-dark: the settings dialog; desklet-dark: the desklet over the dark windows;
#   firstrun-notice-dark, firstrun-dark: a first start without a city on a dark desktop (the
#   notice, then the location window).
# No skin is chosen in any of them: the look is the desktop's.
#
# Usage: scripts/dark-preference-screenshots.sh [BUILD_DIR] [OUT_DIR]   (SCALES="1 2")
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if [ "${1:-}" != "--inside" ]; then
    build="$(realpath -m "${1:-$root/build}")"
    out="$(realpath -m "${2:-$build/screenshots}")"
    mkdir -p "$out"
    for scale in ${SCALES:-1 2}; do
        xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- "$0" --inside "$build" "$out" "$scale"
    done
    ls "$out"/scheme-*.png
    exit 0
fi

build="$2" out="$3" scale="$4"
nimbora="$build/src/nimbora"
work=$(mktemp -d "${TMPDIR:-/tmp}/scheme-shots.XXXXXX")
pids=()
cleanup() {
    [ -n "${APPDATA:-}" ] && QT_QPA_PLATFORM=offscreen timeout 20 "$nimbora" /exit >/dev/null 2>&1
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
shot() {
    sleep "${2:-3}"
    import -window root "$out/scheme-$1-${scale}x.png"
}

openbox >/dev/null 2>&1 &
pids+=($!)
/usr/bin/python3 "$root/scripts/portal-double.py" 2 >"$work/portal.log" 2>&1 &
portal=$!
pids+=($portal)
"$root/scripts/demo.sh" --no-gui --keep --desklet >"$work/demo.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    grep -q "service running" "$work/demo.log" && grep -q "portal running" "$work/portal.log" && break
    sleep 0.1
done
APPDATA=$(sed -n 's/.*try also: APPDATA=\([^ ]*\) .*/\1/p' "$work/demo.log")
[ -n "$APPDATA" ] || { echo "demo service did not start"; cat "$work/demo.log"; exit 1; }
export APPDATA QT_SCALE_FACTOR="$scale"
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
data="$APPDATA/Nimbora"

"$nimbora" >"$work/nimbora.log" 2>&1 &
for _ in $(seq 300); do [ -s "$data/lastweather.json" ] && break; sleep 0.2; done
# The settings dialog of a first start goes; the main window comes to the front.
for _ in $(seq 25); do xdotool search --onlyvisible --name "Nimbora Settings" >/dev/null 2>&1 && break; sleep 0.2; done
xdotool search --onlyvisible --name "Nimbora Settings" | while read -r w; do xdotool windowactivate --sync "$w" key Escape; done
main=$(xdotool search --onlyvisible --name "^Nimbora" | head -n 1)
[ -n "$main" ] && xdotool windowactivate --sync "$main"
shot main-light 4
kill -USR1 "$portal"
shot main-dark 4
[ -n "$main" ] && xdotool windowminimize "$main"
shot desklet-dark 2
[ -n "$main" ] && xdotool windowactivate --sync "$main" key ctrl+s
shot settings-dark 3
xdotool search --onlyvisible --name "Nimbora Settings" | while read -r w; do xdotool windowactivate --sync "$w" key Escape; done
QT_QPA_PLATFORM=offscreen timeout 20 "$nimbora" /exit >/dev/null 2>&1
sleep 2

# A first start on a dark desktop: no city yet, the location window.
APPDATA="$work/first"
export APPDATA
mkdir -p "$APPDATA/Nimbora"
"$nimbora" >"$work/first.log" 2>&1 &
shot firstrun-notice-dark 8
xdotool key Return
shot firstrun-dark 6
