#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite under Xvfb.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh
BUILD_DIR="${NIMBORA_BUILD_DIR:-build}"
cd "$BUILD_DIR"
exec xvfb-run -a -s "-screen 0 1280x1024x24" ../scripts/test-session.sh --output-on-failure -j2 "$@"
