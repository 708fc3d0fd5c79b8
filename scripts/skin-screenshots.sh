#!/usr/bin/env bash
# Pictures of the main window and the settings dialog in light and dark stored skins, at 100 %
# and 200 %: scripts/skin-screenshots.sh [OUT_DIR] (default build/screenshots).
# NIMBORA_SKINS=13,1,... picks the skins (numbers), NIMBORA_SETTINGS_PAGES=0,4 or all the
# dialog's pages.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${NIMBORA_BUILD_DIR:-build}"
OUT="$(realpath -m "${1:-$BUILD_DIR/screenshots}")"
scripts/screenshots-under-xvfb.sh "$BUILD_DIR/tests/test_skins" 'SkinScreenshots.*' "$OUT"
ls "$OUT"/skin-*.png
