#!/usr/bin/env bash
# Configures and builds into build/ (or $NIMBORA_BUILD_DIR) with CMake and Ninja.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${NIMBORA_BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
cmake --build "$BUILD_DIR" -j"$(nproc)"
