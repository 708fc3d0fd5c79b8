#!/usr/bin/env python3
"""Contrast of what a screenshot shows in a rectangle: its most common colour is taken as the
background, the colour that stands out most from it as the text or outline.

    scripts/picture-contrast.py PICTURE.png WIDTHxHEIGHT+X+Y [...]

Prints one line per rectangle: background, foreground, WCAG ratio. Needs /usr/bin/convert
(imagemagick).
"""
import collections
import re
import subprocess
import sys


def lum(rgb):
    def ch(v):
        v /= 255
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = rgb
    return 0.2126 * ch(r) + 0.7152 * ch(g) + 0.0722 * ch(b)


def ratio(a, b):
    la, lb = lum(a), lum(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def pixels(picture, area):
    text = subprocess.run(["/usr/bin/convert", picture, "-crop", area, "+repage", "-depth", "8", "txt:-"],
                          check=True, capture_output=True, text=True).stdout
    for m in re.finditer(r"#([0-9A-Fa-f]{6})", text):
        h = m.group(1)
        yield tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def main():
    picture = sys.argv[1]
    for area in sys.argv[2:]:
        counts = collections.Counter(pixels(picture, area))
        back = counts.most_common(1)[0][0]
        fore = max(counts, key=lambda c: ratio(c, back))
        print("%s: background #%02x%02x%02x, foreground #%02x%02x%02x, %.2f:1"
              % ((area,) + back + fore + (ratio(back, fore),)))


if __name__ == "__main__":
    main()
