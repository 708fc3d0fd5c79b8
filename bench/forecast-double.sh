# Sourced by the start-up benchmarks: a data folder with one city (Denver) whose forecast comes
# from a local copy of a real document, served on loopback. Sets `work` (a new temporary folder),
# `server` (the server's process) and exports APPDATA; the caller ends the server and removes the
# folder. Arguments: 1 to start hidden in the tray, 0 to show the window; then any lines to add to
# settings.ini.
forecast_double() {
    local hidden="$1"
    shift
    work=$(mktemp -d)
    mkdir -p "$work/site" "$work/appdata/Nimbora"
    cp "$(dirname "${BASH_SOURCE[0]}")/../tests/fixtures/dwml/denver-co-2020-12-30.xml" "$work/site/MapClick.php"
    local port base
    port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
    /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/site" >/dev/null 2>&1 &
    server=$!
    base="http://127.0.0.1:$port"
    {
        printf '[Services]\nForecast=%s\nSunMoon=%s\nWebSite=%s\nAreaImages=%s\n' "$base" "$base" "$base" "$base"
        printf '[General]\nDisableLoadScreen=1\n[WindowState]\nStartHidden=%s\n' "$hidden"
        printf '%s\n' "$@"
    } > "$work/appdata/Nimbora/settings.ini"
    printf '[Forecasts]\nTotal=1\nLastIdx=0\nCIdx=0\n[Forecast0]\nCity=Denver,CO\nCityCode=%s\nSite=BOU\nSunCity=Denver, CO\n' \
        "$base/MapClick.php?lat=39.53&lon=-104.91" > "$work/appdata/Nimbora/weatherdata.ini"
    export APPDATA="$work/appdata"
    if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
}
