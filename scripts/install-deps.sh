#!/usr/bin/env bash
# Installs what Nimbora needs to build, run and test, from Debian's packages only.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-webengine-dev libqt6webenginecore6-bin qt6-multimedia-dev qt6-tools-dev qt6-svg-dev libqt6svg6
    qt6-httpserver-dev qt6-websockets-dev qtkeychain-qt6-dev libgl-dev
    libpugixml-dev libcurl4-openssl-dev libxcb1-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev clang-format
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good pulseaudio
    xvfb xauth trayer openbox xdotool x11-utils imagemagick python3-aiosmtpd openssl xdg-utils dbus desktop-file-utils appstream bash-completion man-db
    fonts-dejavu-core ccache
    # The stand-in settings portal of scripts/portal-double.py (screenshots of the dark look).
    python3-dbus python3-gi
    # A Wayland desktop for the tests: sway with waybar's tray, mako, screenshots, wallpaper.
    sway waybar mako-notifier grim swaybg qt6-wayland
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
