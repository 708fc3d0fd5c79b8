#!/usr/bin/env bash
# Pictures of the main window and the settings dialog in light and dark stored skins, at 100 %
# and 200 %, under Xvfb with a window manager: scripts/skin-screenshots.sh [OUT_DIR]
# (default build/screenshots). NIMBORA_SKINS=13,1,... picks the skins (numbers),
# NIMBORA_SETTINGS_PAGE the dialog's page.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${NIMBORA_BUILD_DIR:-build}"
OUT="$(realpath -m "${1:-$BUILD_DIR/screenshots}")"
mkdir -p "$OUT"
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
for scale in ${SCALES:-1 2}; do
    xvfb-run -a -s "-screen 0 2560x1600x24" bash -c '
        openbox >/dev/null 2>&1 &
        sleep 1
        QT_SCALE_FACTOR='"$scale"' NIMBORA_SCREENSHOT_DIR="'"$OUT"'" \
            "'"$BUILD_DIR"'/tests/test_skins" --gtest_filter=SkinScreenshots.* >/dev/null
        kill %1 2>/dev/null || true'
done
ls "$OUT"/skin-*.png
