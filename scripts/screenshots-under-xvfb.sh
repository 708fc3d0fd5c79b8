#!/usr/bin/env bash
# Runs a screenshot test (one that saves pictures to NIMBORA_SCREENSHOT_DIR) at 100 % and 200 %
# under Xvfb with a window manager: scripts/screenshots-under-xvfb.sh PROGRAM FILTER OUT_DIR.
# SCALES="1" limits the scales.
set -euo pipefail
PROGRAM="$1" FILTER="$2" OUT="$3"
mkdir -p "$OUT"
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
for scale in ${SCALES:-1 2}; do
    xvfb-run -a -s "-screen 0 2560x1600x24" bash -c '
        openbox >/dev/null 2>&1 &
        sleep 1
        QT_SCALE_FACTOR='"$scale"' NIMBORA_SCREENSHOT_DIR="'"$OUT"'" "'"$PROGRAM"'" --gtest_filter='"$FILTER"' >/dev/null
        kill %1 2>/dev/null || true'
done
