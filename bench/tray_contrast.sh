#!/usr/bin/env bash
# Measures how well the tray icons stand out from the panel on a real desktop: Xvfb, openbox and
# a trayer tray host in a light, a dark and the theme's panel colour, at 1x and 2x, with the
# loopback demo service (scripts/demo.sh --no-gui). For each panel and scale it shows:
#   1. a first start without weather (the service unreachable),
#   2. a start with old weather (the saved forecast's observation is years old),
#   3. the same after Settings > Save with nothing changed (a double click on the temperature
#      icon opens the dialog, Return presses Save),
#   4. and after the next start.
# bench/tray_contrast.py reads each icon's pixels: the share of its drawn pixels that stand out
# from the panel at 3:1 or more (WCAG), which must be one half or more.
#
# Usage: bench/tray_contrast.sh [BUILD_DIR]   (PANELS="light dark theme", SCALES="1 2",
#        SHOTS=DIR keeps the screenshots)
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"

if [ "${1:-}" != "--inside" ]; then
    build="${1:-$root/build}"
    case "$build" in /*) ;; *) build="$PWD/$build" ;; esac
    shots="${SHOTS:-$(mktemp -d "${TMPDIR:-/tmp}/tray-contrast.XXXXXX")}"
    mkdir -p "$shots"
    status=0
    for panel in ${PANELS:-light dark theme}; do
        for scale in ${SCALES:-1 2}; do
            xvfb-run -a -s "-screen 0 1280x900x24" "$0" --inside "$build" "$panel" "$scale" "$shots" || status=1
        done
    done
    echo "screenshots: $shots"
    exit $status
fi

build="$2" panel="$3" scale="$4" shots="$5"
nimbora="$build/src/nimbora"
case "$panel" in
light) trayer_look=(--transparent true --alpha 0 --tint 0xE8E8E7) ;;
dark) trayer_look=(--transparent true --alpha 0 --tint 0x303030) ;;
*) trayer_look=(--transparent false) ;;
esac

work=$(mktemp -d "${TMPDIR:-/tmp}/tray-contrast-run.XXXXXX")
pids=()
cleanup() {
    [ -n "${APPDATA:-}" ] && QT_QPA_PLATFORM=offscreen timeout 20 "$nimbora" /exit >/dev/null 2>&1
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

openbox >/dev/null 2>&1 &
pids+=($!)
trayer --edge top --align right --widthtype request --height 24 --SetDockType true --expand true \
    "${trayer_look[@]}" >/dev/null 2>&1 &
pids+=($!)
# A saved forecast without a hazard (an alert would turn the double click below into the alert's),
# observed years ago: old weather.
"$root/scripts/demo.sh" --no-gui --keep --fixture "$root/tests/fixtures/dwml/denver-co-2020-12-30.xml" \
    >"$work/demo.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    grep -q "service running" "$work/demo.log" && break
    sleep 0.1
done
APPDATA=$(sed -n 's/.*try also: APPDATA=\([^ ]*\) .*/\1/p' "$work/demo.log")
[ -n "$APPDATA" ] || { echo "demo service did not start"; cat "$work/demo.log"; exit 1; }
export APPDATA QT_SCALE_FACTOR="$scale"
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
data="$APPDATA/Nimbora"
base=$(sed -n 's/^Forecast=//p' "$data/settings.ini")

# The docked icons: the holders (unnamed windows) right inside trayer's panel, absolute places.
# At 1x a holder is 22 x 22; at 2x Qt asks for an icon twice as wide and trayer gives it 44 x 22
# of its 24-pixel panel, so a holder need not be square.
icon_places() {
    xwininfo -root -tree | awk '
        function geometry(line,   i, n, f, s, a) {
            n = split(line, f, " ")
            for (i = 1; i <= n; i++) if (f[i] ~ /^[0-9]+x[0-9]+\+/) {
                split(f[i], s, /[x+]/); split(f[i + 1], a, "+")
                return a[2] "," a[3] "," s[1] "," s[2]
            }
            return ""
        }
        { match($0, /^ */); indent = RLENGTH }
        panel && indent <= panel { panel = 0 }
        /"panel": \("panel" "trayer"\)/ { panel = indent; next }
        panel && indent > panel && /\(has no name\)/ {
            split(geometry($0), g, ",")
            if (g[3] >= 16 && g[4] >= 16 && g[3] <= 96 && g[4] <= 64) print g[1] "," g[2] "," g[3] "," g[4]
        }' | sort -u
}
wait_icons() {
    for _ in $(seq 150); do
        [ "$(icon_places | wc -l)" -ge "$1" ] && return 0
        sleep 0.2
    done
    return 1
}
start_nimbora() {
    "$nimbora" >>"$work/nimbora.log" 2>&1 &
    nimbora_pid=$!
}
stop_nimbora() {
    QT_QPA_PLATFORM=offscreen timeout 20 "$nimbora" /exit >/dev/null 2>&1
    for _ in $(seq 100); do kill -0 "$nimbora_pid" 2>/dev/null || return 0; sleep 0.2; done
    kill "$nimbora_pid" 2>/dev/null
}
wait_update() {
    for _ in $(seq 300); do
        [ -s "$data/lastweather.json" ] && return 0
        sleep 0.2
    done
    return 1
}
measure() {
    sleep 3 # the panel's colour is read 1.5 s after the icon shows; the tick follows
    local label="$panel ${scale}x: $1" shot="$shots/$panel-${scale}x-$2.png"
    import -window root "$shot"
    xwininfo -root -tree >"${shot%.png}-windows.txt"
    /usr/bin/convert "$shot" -crop 160x32+1120+0 +repage -scale 800% "${shot%.png}-tray.png"
    # shellcheck disable=SC2046
    python3 "$root/bench/tray_contrast.py" "$shot" "$label" $(icon_places | sort -t, -k1,1n) || status=1
}
status=0

# 1. No weather: the service's address refused.
sed -i "s#$base#http://127.0.0.1:9#" "$data/settings.ini" "$data/weatherdata.ini"
start_nimbora
wait_icons 1
sleep 4
measure "no weather (update failed)" 1-noweather
stop_nimbora
sed -i "s#http://127.0.0.1:9#$base#" "$data/settings.ini" "$data/weatherdata.ini"

# 2. Old weather at start.
start_nimbora
wait_update && wait_icons 2
measure "start, old weather" 2-start

# 3. Settings > Save with nothing changed.
# The temperature icon is the first one (trayer adds the later condition icon to its right); its
# double click opens the settings dialog ([TrayIcon] TTLeftDblClick=3, the default).
IFS=, read -r x y w h <<<"$(icon_places | sort -t, -k1,1n | head -n 1)"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click --repeat 2 --delay 60 1
for _ in $(seq 50); do
    xdotool search --onlyvisible --name "Nimbora Settings" >/dev/null 2>&1 && break
    sleep 0.2
done
dialog=$(xdotool search --onlyvisible --name "Nimbora Settings" | head -n 1)
if [ -z "$dialog" ]; then
    echo "$panel ${scale}x: the settings dialog did not open"
    status=1
else
    xdotool windowactivate --sync "$dialog" key Return
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "Nimbora Settings" >/dev/null 2>&1 || break
        sleep 0.2
    done
    grep -A1 -i "^Font=" "$data/settings.ini" | sed "s/^/$panel ${scale}x: saved /"
    measure "after Save, nothing changed" 3-saved
fi

# 4. The next start.
stop_nimbora
rm -f "$data/lastweather.json"
start_nimbora
wait_update && wait_icons 2
measure "next start after Save" 4-restart
stop_nimbora
exit $status
