#!/usr/bin/env bash
# Regenerates the drawn artwork under data/ (condition icon pack, page pictures, sounds).
# Needs only Qt's development files; the output is committed, so builds never run this.
set -euo pipefail
cd "$(dirname "$0")/.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O1 -fPIC scripts/artwork/ArtworkGenerator.cpp scripts/artwork/GifEncoder.cpp -o "$work/artwork" \
    $(pkg-config --cflags --libs Qt6Gui)
rm -rf data/Html/images/conditions/noaa
"$work/artwork" data
