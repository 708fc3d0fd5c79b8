#!/usr/bin/env bash
# Regenerates the application icon's PNG sizes (desktop/icons/hicolor/) from its SVG.
# Needs only Qt's development files; the output is committed, so builds never run this.
set -euo pipefail
cd "$(dirname "$0")/.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O1 -fPIC scripts/artwork/AppIconRenderer.cpp -o "$work/render" \
    $(pkg-config --cflags --libs Qt6Svg Qt6Gui)
rm -rf desktop/icons/hicolor
"$work/render" desktop/icons/app.nimbora.Nimbora.svg desktop/icons/hicolor
# Smaller files, same pixels.
if command -v optipng >/dev/null; then
    find desktop/icons/hicolor -name '*.png' -exec optipng -quiet -o2 {} +
fi
