#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite under Xvfb.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh
BUILD_DIR="${NIMBORA_BUILD_DIR:-build}"
status=0
(cd "$BUILD_DIR" && xvfb-run -a -s "-screen 0 1280x1024x24" ../scripts/test-session.sh --output-on-failure -j2 "$@") ||
    status=$?
# The whole suite again with ASan and UBSan: slow, so only when asked for.
if [ "${NIMBORA_SANITIZE:-0}" = 1 ]; then
    ./scripts/sanitize.sh || status=$?
fi
exit $status
