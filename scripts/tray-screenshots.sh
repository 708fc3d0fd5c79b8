#!/usr/bin/env bash
# Pictures of the desklet and the tray popup in every state a user meets, at 100 % and 200 %, under
# Xvfb with a window manager: scripts/tray-screenshots.sh [OUT_DIR] (default build/screenshots).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${NIMBORA_BUILD_DIR:-build}"
OUT="$(realpath -m "${1:-$BUILD_DIR/screenshots}")"
scripts/screenshots-under-xvfb.sh "$BUILD_DIR/tests/test_tray" 'TrayScreenshots.*' "$OUT"
ls "$OUT"/desklet-*.png "$OUT"/popup-*.png
