#!/usr/bin/env python3
"""Writes the test pictures of tests/fixtures/images (run once; the files are committed)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gifwriter import radar_loop  # noqa: E402

target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "images")
os.makedirs(target, exist_ok=True)
with open(os.path.join(target, "still.gif"), "wb") as f:
    f.write(radar_loop(64, 48, 1))
with open(os.path.join(target, "loop.gif"), "wb") as f:
    f.write(radar_loop(60, 40, 12))
