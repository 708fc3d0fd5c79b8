#!/usr/bin/env bash
# Pictures of every page of the settings dialog at 100 % and 200 %, under Xvfb with a window
# manager: scripts/settings-screenshots.sh [OUT_DIR] (default build/screenshots).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${NIMBORA_BUILD_DIR:-build}"
OUT="$(realpath -m "${1:-$BUILD_DIR/screenshots}")"
mkdir -p "$OUT"
for scale in 1 2; do
    xvfb-run -a -s "-screen 0 2560x1600x24" bash -c '
        openbox >/dev/null 2>&1 &
        sleep 1
        QT_SCALE_FACTOR='"$scale"' NIMBORA_SCREENSHOT_DIR="'"$OUT"'" \
            "'"$BUILD_DIR"'/tests/test_settings_dialog" --gtest_filter=SettingsScreenshots.* >/dev/null
        QT_SCALE_FACTOR='"$scale"' NIMBORA_SCREENSHOT_DIR="'"$OUT"'" \
            "'"$BUILD_DIR"'/tests/test_wallpaper" --gtest_filter=WallpaperPageScreenshots.* >/dev/null
        kill %1 2>/dev/null || true'
done
ls "$OUT"/settings-*.png "$OUT"/wallpaper-*.png
