#!/usr/bin/env python3
"""Reads a screenshot of the tray and tells how well each icon stands out from the panel.

Usage: tray_contrast.py SCREENSHOT.png LABEL X,Y,W,H [X,Y,W,H ...]

For each icon place (absolute screen pixels, from xwininfo) it takes the panel colour as the most
common colour of the place's outer ring, counts the drawn pixels (every pixel of another colour)
and the share of them that stand out from the panel at 3:1 or more (WCAG 2 contrast ratio of
relative luminance). Prints one line per icon; exits 1 when an icon's share is below one half.
"""
import collections
import subprocess
import sys


def luminance(rgb):
    def channel(v):
        v /= 255.0
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4

    r, g, b = rgb
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def read_pixels(path, x, y, w, h):
    raw = subprocess.run(
        ["/usr/bin/convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "rgb:-"],
        check=True, capture_output=True).stdout
    return [[tuple(raw[(row * w + col) * 3:(row * w + col) * 3 + 3]) for col in range(w)]
            for row in range(h)]


def main():
    path, label, places = sys.argv[1], sys.argv[2], sys.argv[3:]
    worst = 1.0
    measured = []
    for place in places:
        x, y, w, h = (int(v) for v in place.split(","))
        # A holder and the icon window inside it: the same icon once.
        if any(abs(x - mx) < mw // 2 and abs(y - my) < mh // 2 for mx, my, mw, mh in measured):
            continue
        measured.append((x, y, w, h))
        n = len(measured) - 1
        pixels = read_pixels(path, x, y, w, h)
        ring = [pixels[r][c] for r in range(h) for c in range(w) if r in (0, h - 1) or c in (0, w - 1)]
        panel = collections.Counter(ring).most_common(1)[0][0]
        drawn = [p for row in pixels for p in row if p != panel]
        standing = [p for p in drawn if contrast(p, panel) >= 3.0]
        share = len(standing) / len(drawn) if drawn else 0.0
        median = sorted(contrast(p, panel) for p in drawn)[len(drawn) // 2] if drawn else 1.0
        worst = min(worst, share)
        print(f"{label:36s} icon {n}: panel #{panel[0]:02x}{panel[1]:02x}{panel[2]:02x} "
              f"drawn {len(drawn):4d} px, {share:6.1%} at 3:1 or more, median {median:5.2f}:1")
    return 0 if worst >= 0.5 else 1


if __name__ == "__main__":
    sys.exit(main())
