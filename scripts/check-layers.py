#!/usr/bin/env python3
"""The layer rule of ARCHITECTURE.md as a check: every #include "folder/..." of a file in
src/<folder>/ names the folder itself, a folder it may include, or the plug-in interface
(include/nimbora/). Prints each include that breaks the rule and exits 1 when there is one.

    scripts/check-layers.py [SOURCE_ROOT]
"""
import pathlib
import re
import sys

BELOW_UPDATE = {"pages", "alerts", "weather", "config", "base"}
MAY_INCLUDE = {
    "base": set(),
    "config": {"base"},
    "weather": {"config", "base"},
    "pages": {"weather", "config", "base"},
    "alerts": {"weather", "config", "base"},
    "images": {"browser", "pages", "weather", "config", "base"},
    "update": BELOW_UPDATE,
    "updatecheck": {"weather", "config", "base"},
    "platform": {"base"},
    "browser": {"base"},
    "plugins": {"platform", "weather", "config", "base"},
    "tray": {"update"} | BELOW_UPDATE,
    "locations": {"update"} | BELOW_UPDATE,
    "diagnostics": {"update", "platform"} | BELOW_UPDATE,
    "skins": {"update", "platform"} | BELOW_UPDATE,
    "wallpaper": {"images", "platform", "config", "base"},
    "settings_dialog": {"tray", "platform", "skins", "wallpaper"} | BELOW_UPDATE,
}
EVERYTHING = {"app", "cli", "main"}
ALWAYS = {"nimbora"}  # include/nimbora/plugin.h, the plug-in interface

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/', re.MULTILINE)


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    src = root / "src"
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        folder = path.relative_to(src).parts[0]
        if folder in EVERYTHING:
            continue
        if folder not in MAY_INCLUDE:
            faults.append(f"{path.relative_to(root)}: folder {folder} is not in the layer table")
            continue
        allowed = MAY_INCLUDE[folder] | {folder} | ALWAYS
        for target in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            if target not in allowed:
                faults.append(f"{path.relative_to(root)}: {folder} includes {target}/")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
