#!/usr/bin/env bash
# Start-up time and idle memory of the real program against a local forecast double.
# Run inside an X display, e.g.:  xvfb-run -a -s "-screen 0 1280x1024x24" bench/startup_memory.sh [build-dir]
#   1. time from process start to the first conditions page loaded (warm disk: run twice, the
#      second figure counts);
#   2. RSS and PSS of the program and its web-engine helper processes together, after the window
#      was shown and then closed to the tray, and 60 s (IDLE_SECONDS) idle there, with the CPU
#      time all of them used in those seconds (percent of one core); then the next 60 s again;
#   3. the same for a start hidden in the tray that never shows the window;
#   4. the same for a bare Qt program with two tray icons and a one-second timer (bench_bare_tray),
#      the floor a tray resident can reach. Goal after a shown-and-closed window and after a hidden
#      start: at most 45 MB RSS, 8 MB private and 0.05 % of a core for all processes together.
# A tray host (trayer) is started on the display when one is installed, so that closing the
# window goes to the tray as it does on a desktop.
set -uo pipefail
BUILD="${1:-build}"
BIN="$BUILD/src/nimbora"
[ -x "$BIN" ] || { echo "no $BIN"; exit 1; }
IDLE="${IDLE_SECONDS:-60}"
. "$(dirname "$0")/forecast-double.sh"
# A click on either tray icon opens the window (see tray_click).
forecast_double 0 '[TrayIcon]' 'CTLeftSingleClick=0'
export NIMBORA_STARTUP_TIMING=1
tray=""
if command -v trayer >/dev/null; then
    trayer --edge top --align right --widthtype request --height 24 --SetDockType true --expand true \
        --transparent false >/dev/null 2>&1 &
    tray=$!
fi
sleep 1

# A process and all its descendants.
tree_of() {
    local pids="$1" all="$1" next
    while :; do
        next=$(for p in $pids; do cat /proc/$p/task/*/children 2>/dev/null; done | tr ' ' '\n' | grep -v '^$')
        [ -z "$next" ] && break
        all="$all $next"; pids="$next"
    done
    echo "$all"
}

# CPU time (clock ticks, user + system) of a process tree.
ticks_of() {
    local total=0
    for p in $(tree_of "$1"); do
        [ -r /proc/$p/stat ] || continue
        total=$((total + $(sed 's/^.*) //' /proc/$p/stat | awk '{print $12 + $13}')))
    done
    echo "$total"
}

# Idles for IDLE seconds and prints the CPU share of the process tree in that time.
idle_cpu() {
    local before=$(ticks_of "$1") hz=$(getconf CLK_TCK)
    sleep "$IDLE"
    local after=$(ticks_of "$1")
    awk -v t=$((after - before)) -v hz="$hz" -v s="$IDLE" 'BEGIN { printf "%.2f %% of one core", 100 * t / hz / s }'
}

# Sum of RSS, PSS and private memory (Private_Clean + Private_Dirty, kB) over a process and all
# its descendants.
memory_of() {
    local all=$(tree_of "$1")
    local rss=0 pss=0 private=0 n=0
    for p in $all; do
        [ -r /proc/$p/smaps_rollup ] || continue
        read -r r s v < <(awk '/^Rss:/{r=$2} /^Pss:/{s=$2} /^Private_(Clean|Dirty):/{v+=$2} END{print r, s, v}' \
            /proc/$p/smaps_rollup)
        rss=$((rss + r)); pss=$((pss + s)); private=$((private + v)); n=$((n + 1))
    done
    echo "$n processes, RSS $((rss / 1024)) MB, PSS $((pss / 1024)) MB, private $((private / 1024)) MB"
}

run_once() {
    local log="$work/run.log"
    local start_ms=$(date +%s%3N)
    "$BIN" >"$log" 2>&1 &
    app=$!
    for _ in $(seq 1 100); do grep -q NIMBORA_TIMING "$log" && break; sleep 0.1; done
    grep NIMBORA_MARK "$log" | while read -r _ what ms; do echo "  $what +$(( ${ms#epoch_ms=} - start_ms )) ms"; done
    local loaded=$(grep NIMBORA_TIMING "$log" | grep -o "epoch_ms=[0-9]*" | head -1 | cut -d= -f2)
    if [ -n "$loaded" ]; then echo "start to conditions page loaded: $((loaded - start_ms)) ms"; else echo "no timing line"; fi
}

run_once
sleep 1
echo "window shown:        $(memory_of $app)"
win=$(xwininfo -root -tree | grep '"Nimbora v' | head -1 | awk '{print $1}')

# Closes the main window as the window manager would (WM_DELETE_WINDOW): it goes to the tray.
close_window() {
    local w
    # The first web view can make the platform window anew: the mapped one of the name counts.
    for w in $(xwininfo -root -tree | grep '"Nimbora v' | awk '{print $1}'); do
        xwininfo -id "$w" | grep -q IsViewable && break
    done
    [ -n "$w" ] || return
    /usr/bin/python3 - "$w" <<'PY'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
d = x.XOpenDisplay(None)
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
proto = x.XInternAtom(d, b"WM_PROTOCOLS", 0); delete = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
class Ev(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5), ("pad", ctypes.c_char * 96)]
w = int(sys.argv[1], 16)
e = Ev(); e.type = 33; e.window = w; e.message_type = proto; e.format = 32; e.l[0] = delete
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XSendEvent(d, w, 0, 0, ctypes.byref(e)); x.XFlush(d)
PY
}

# Clicks a tray icon (the program's first small window; which of the two that is depends on the
# order the tray host docked them, so the settings give the condition icon's single click the
# temperature icon's action) and prints the time from the click to the conditions page loaded.
# The single click waits out the double-click interval first, as on a desktop. Needs xdotool and
# a tray host.
tray_click() {
    command -v xdotool >/dev/null && [ -n "$tray" ] || { echo "no xdotool or tray host"; return; }
    local icon="" w geometry
    for w in $(xdotool search --pid "$app" 2>/dev/null | sort -n); do
        geometry=$(xdotool getwindowgeometry "$w" 2>/dev/null | awk '/Geometry/{print $2}')
        case "$geometry" in 1?x1?|2?x2?|3?x3?) icon=$w; break ;; esac
    done
    [ -n "$icon" ] || { echo "no tray icon found"; return; }
    local before=$(grep -c NIMBORA_TIMING "$work/run.log")
    local click_ms=$(date +%s%3N)
    xdotool mousemove --window "$icon" 8 8 click 1
    for _ in $(seq 1 100); do [ "$(grep -c NIMBORA_TIMING "$work/run.log")" -gt "$before" ] && break; sleep 0.05; done
    local loaded=$(grep NIMBORA_TIMING "$work/run.log" | tail -1 | grep -o "epoch_ms=[0-9]*" | cut -d= -f2)
    if [ "$(grep -c NIMBORA_TIMING "$work/run.log")" -gt "$before" ]; then
        echo "$((loaded - click_ms)) ms"
    else
        echo "no page within 5 s"
    fi
}

close_window
sleep 2
echo "window map state after close: $(xwininfo -id "$win" 2>/dev/null | awk -F: '/Map State/{print $2}')"
for p in $(cat /proc/$app/task/*/children 2>/dev/null); do echo "  child $p: $(tr '\0' ' ' < /proc/$p/cmdline | cut -c1-120)"; done
sleep 3
echo "tray click, 5 s in the tray, to conditions page loaded: $(tray_click)"
sleep 2
close_window
sleep 2
cpu=$(idle_cpu $app)
echo "idle in tray ${IDLE}s:  $(memory_of $app), CPU $cpu"
# The first seconds include the resident's change of image without the browser engine
# ([General] ReleaseEngineAfter, 30 s); the next ones are the tray at rest.
grep -h "Browser engine" "$work/appdata/Nimbora/error.log" 2>/dev/null | sed 's/^/  log: /'
cpu=$(idle_cpu $app)
echo "idle in tray, next ${IDLE}s: $(memory_of $app), CPU $cpu"
echo "tray click after the engine went, to conditions page loaded: $(tray_click)"
kill "$app" 2>/dev/null; wait "$app" 2>/dev/null

run_once
kill "$app" 2>/dev/null; wait "$app" 2>/dev/null

# Started hidden in the tray: the window is never shown.
sed -i 's/^StartHidden=0/StartHidden=1/' "$APPDATA/Nimbora/settings.ini"
"$BIN" >"$work/hidden.log" 2>&1 &
app=$!
sleep 5
cpu=$(idle_cpu $app)
echo "hidden start, idle ${IDLE}s: $(memory_of $app), CPU $cpu"
kill "$app" 2>/dev/null; wait "$app" 2>/dev/null

# The floor in the same run: a bare Qt program with two tray icons and a one-second timer.
if [ -x "$BUILD/bench/bench_bare_tray" ]; then
    "$BUILD/bench/bench_bare_tray" >/dev/null 2>&1 &
    app=$!
    sleep 5
    cpu=$(idle_cpu $app)
    echo "bare Qt tray program, idle ${IDLE}s: $(memory_of $app), CPU $cpu"
    kill "$app" 2>/dev/null; wait "$app" 2>/dev/null
fi
kill "$server" 2>/dev/null
[ -n "$tray" ] && kill "$tray" 2>/dev/null
rm -rf "$work"
