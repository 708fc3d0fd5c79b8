#!/usr/bin/env bash
# Pictures of every page of the settings dialog at 100 % and 200 %, under Xvfb with a window
# manager: scripts/settings-screenshots.sh [OUT_DIR] (default build/screenshots).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${NIMBORA_BUILD_DIR:-build}"
OUT="$(realpath -m "${1:-$BUILD_DIR/screenshots}")"
scripts/screenshots-under-xvfb.sh "$BUILD_DIR/tests/test_settings_dialog" 'SettingsScreenshots.*' "$OUT"
scripts/screenshots-under-xvfb.sh "$BUILD_DIR/tests/test_wallpaper" 'WallpaperPageScreenshots.*' "$OUT"
ls "$OUT"/settings-*.png "$OUT"/wallpaper-*.png
