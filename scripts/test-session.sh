#!/usr/bin/env bash
# Runs inside an X display (xvfb-run): starts a tray host and a silent sound device for the
# length of the run, then runs CTest with the arguments given.
set -uo pipefail

runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime"
export QT_MEDIA_BACKEND=gstreamer
# Off the desktop's session bus: alert balloons stay balloons and keychain tests never reach the
# user's keyring. Tests that need a bus start a private one (tests/support/PrivateSessionBus).
unset DBUS_SESSION_BUS_ADDRESS
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi

pids=()
if command -v trayer >/dev/null; then
    trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
        --expand true --transparent false >/dev/null 2>&1 &
    pids+=($!)
fi
if command -v pulseaudio >/dev/null; then
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
        --load="module-null-sink sink_name=nullsink" --load=module-native-protocol-unix \
        >/dev/null 2>&1 &
    pids+=($!)
fi
sleep 1

ctest "$@"
rc=$?
for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
rm -rf "$runtime"
exit $rc
