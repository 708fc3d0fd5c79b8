#!/usr/bin/env python3
"""Writes the 25 stored skins (data/skins/*.skn) from the compact table below.

Each row gives a skin's few defining colours and its shape; every other palette role and the
style sheet are derived here, and every text colour is moved towards black or white until it
reaches the WCAG AA contrast (4.5:1, 3:1 for disabled text) on each background it meets, so a
new row cannot produce an unreadable skin. Run it after editing the table:

    python3 scripts/make-skins.py [OUTPUT_FOLDER]
"""
import os
import sys

# number, file, SkinName, dark, window, base, accent, top bar (from, to), corner radius, buttons
SKINS = [
    (0, "per-plex", "Per-plex", False, "#ebe8f0", "#fbfaff", "#6a4c9c", ("#7d5fb0", "#553a85"), 4, "gradient"),
    (1, "mac-osxp", "Mac-OSXP", False, "#ececec", "#ffffff", "#2f6fce", ("#e6e6e6", "#b9b9b9"), 10, "glossy"),
    (2, "harborview", "Harborview", False, "#e2e7f3", "#f8faff", "#4a5aa8", ("#6071bf", "#46549c"), 3, "gradient"),
    (3, "steeltech", "Steel Tech", True, "#2b3340", "#1f252f", "#5b8fc7", ("#374b5f", "#222e3b"), 2, "flat"),
    (4, "xterra", "XTerra", False, "#e7e3d8", "#fbf9f3", "#166289", ("#1b729e", "#0f4a68"), 5, "gradient"),
    (5, "antares", "Antares", True, "#282828", "#1c1c1c", "#e0a030", ("#3c3c3c", "#1e1e1e"), 0, "flat"),
    (6, "neos", "Neos", False, "#d9d9d9", "#f5f5f5", "#ff9600", ("#5a5a5a", "#3a3a3a"), 3, "gradient"),
    (7, "xp-luna", "XPLuna", False, "#ece9d8", "#ffffff", "#316ac5", ("#2563d8", "#0a46b8"), 3, "glossy"),
    (8, "cold-steel", "Cold-Steel", True, "#2f3542", "#242933", "#7aa2d6", ("#3f4b62", "#283041"), 3, "gradient"),
    (9, "mini-os", "Mini OS", False, "#f3efe6", "#fffdf8", "#a8650f", ("#f2b55c", "#e39a33"), 8, "flat"),
    (10, "itunes", "iTunes", False, "#e6ebf1", "#ffffff", "#2f6db5", ("#c4d7ec", "#93b4d8"), 9, "glossy"),
    (11, "corona", "Corona-Corona12", True, "#2b2220", "#1f1816", "#e08a35", ("#6a2f1b", "#2e1510"), 4, "gradient"),
    (12, "le4", "LE4-Default", False, "#eceef4", "#ffffff", "#11276c", ("#1a3580", "#0a1a4d"), 2, "bevel"),
    (13, "plex", "Plex Style-Plex", False, "#edf1f6", "#ffffff", "#2f63b5", ("#4d85d4", "#2f63b5"), 4, "gradient"),
    (14, "blink-blink", "Blink-Blink", False, "#f7eef4", "#fffbfd", "#b0306f", ("#d64f92", "#a02a68"), 12, "flat"),
    (15, "sputnik", "Sputnik_WB", False, "#e8ede0", "#f8fbf3", "#4e5d4e", ("#5b675b", "#404a40"), 0, "bevel"),
    (16, "rogue-olive", "RoueOlive-Slim", True, "#2e3326", "#23271d", "#9dbb6a", ("#667f51", "#3b4a2e"), 3, "flat"),
    (17, "plex-mx", "Plex Style-PlexM6SVR", True, "#1f2631", "#161b23", "#5b93e0", ("#2e4260", "#1b2738"), 4, "gradient"),
    (18, "royale1-blue", "Royale1-Blue", False, "#e6ebf5", "#ffffff", "#3369c1", ("#3f78d4", "#1f4e9c"), 6, "glossy"),
    (19, "atlantek2", "Atlantek2", False, "#e1eded", "#f7fbfb", "#2c6b8a", ("#4d84a7", "#2d5d7d"), 4, "gradient"),
    (20, "layout", "Layout", False, "#e4ebe4", "#f8fbf8", "#4d4c7c", ("#5a5990", "#36355c"), 2, "flat"),
    (21, "iglass", "iGlass 2", False, "#e6f3f3", "#fbffff", "#1c7479", ("#7fd0d3", "#46aeb2"), 10, "glossy"),
    (22, "fire-flexx", "FireFlexx2", True, "#241c1a", "#1a1412", "#ff6a3d", ("#9a2410", "#3c0e06"), 2, "gradient"),
    (23, "cloud-9", "Cloud9-Cloud9", False, "#f1f5fa", "#ffffff", "#2f72b8", ("#b3d2f0", "#86b6e6"), 12, "flat"),
    (24, "luminati", "Luminati-Lumanati2", True, "#23263a", "#191b2b", "#8c9eff", ("#4c5c8e", "#2a3358"), 6, "glossy"),
]

TEXT, DISABLED = 4.5, 3.0


def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hexc(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(v))) for v in c)


def mix(a, b, t):
    a, b = rgb(a), rgb(b)
    return hexc(tuple(a[i] + (b[i] - a[i]) * t for i in range(3)))


def lum(h):
    def ch(v):
        v /= 255
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = rgb(h)
    return 0.2126 * ch(r) + 0.7152 * ch(g) + 0.0722 * ch(b)


def ratio(a, b):
    la, lb = lum(a), lum(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def readable(fg, backs, minimum):
    """fg moved towards black or white (away from the backgrounds) until it reaches `minimum`."""
    backs = backs if isinstance(backs, (list, tuple)) else [backs]
    if all(ratio(fg, b) >= minimum + 0.05 for b in backs):
        return fg
    lighter = lum(fg) >= sum(lum(b) for b in backs) / len(backs)
    for target in (("#ffffff", "#000000") if lighter else ("#000000", "#ffffff")):
        for step in range(1, 101):
            c = mix(fg, target, step / 100)
            if all(ratio(c, b) >= minimum + 0.05 for b in backs):
                return c
    raise SystemExit("no readable colour for %s on %s" % (fg, backs))


def fit_back(back, text, minimum=TEXT):
    """A background moved away from `text` until the text reads on it."""
    target = "#000000" if lum(text) > lum(back) else "#ffffff"
    for step in range(0, 101):
        c = mix(back, target, step / 100)
        if ratio(c, text) >= minimum + 0.05:
            return c
    raise SystemExit("no background for %s" % text)


def on(back, minimum=TEXT):
    """White or near-black text, whichever reads better on `back`."""
    return readable("#ffffff" if ratio("#ffffff", back) >= ratio("#141414", back) else "#141414", back, minimum)


def shade(c, t, dark):
    return mix(c, "#000000" if not dark else "#ffffff", t)


def palette(dark, window, base, accent):
    text = readable(mix(accent, "#101010" if not dark else "#f4f4f4", 0.88), [window, base], 7.0)
    button = mix(window, "#ffffff", 0.55) if not dark else mix(window, "#ffffff", 0.07)
    highlight = accent
    highlighted = on(highlight)
    if ratio(highlighted, highlight) < TEXT + 0.05:
        highlight = readable(accent, highlighted, TEXT)
    alt = mix(base, window, 0.55)
    tip = mix(accent, "#ffffff", 0.86) if not dark else mix(accent, "#000000", 0.72)
    p = {
        "Window": window, "WindowText": text, "Base": base, "AlternateBase": alt, "Text": text,
        "Button": button, "ButtonText": readable(text, button, 7.0),
        "Highlight": highlight, "HighlightedText": highlighted,
        "ToolTipBase": tip, "ToolTipText": readable(text, tip, 7.0),
        "PlaceholderText": readable(mix(text, base, 0.5), base, TEXT),
        "Light": mix(button, "#ffffff", 0.6 if not dark else 0.18),
        "Midlight": mix(button, "#ffffff", 0.3 if not dark else 0.09),
        "Mid": mix(button, "#000000", 0.28 if not dark else 0.35),
        "Shadow": mix(button, "#000000", 0.8),
        "Link": readable(mix(accent, text, 0.15), base, TEXT),
        "LinkVisited": readable("#7a3fb0" if not dark else "#c7a6ff", base, TEXT),
    }
    p["Dark"] = readable(mix(button, "#000000", 0.5), "#ffffff", TEXT)
    p["BrightText"] = "#ffffff"
    disabled = {}
    for role, back in (("WindowText", window), ("Text", base), ("ButtonText", button)):
        disabled[role] = readable(mix(p[role], back, 0.55), back, DISABLED)
    disabled.update({"Window": window, "Base": base, "Button": button, "Highlight": mix(accent, window, 0.5),
                     "HighlightedText": on(mix(accent, window, 0.5), DISABLED)})
    return p, disabled


def button_background(style, btn, dark):
    top, low = shade(btn, 0.35, True) if not dark else shade(btn, 0.1, True), shade(btn, 0.07, dark)
    if style == "gradient":
        return "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %s, stop:1 %s)" % (top, low), [top, low]
    if style == "glossy":
        mid_hi, mid_lo = shade(btn, 0.55, True) if not dark else shade(btn, 0.14, True), shade(btn, 0.1, dark)
        return ("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %s, stop:0.48 %s, stop:0.52 %s, stop:1 %s)"
                % (mid_hi, btn, mid_lo, btn), [mid_hi, btn, mid_lo])
    return btn, [btn]


def style_sheet(dark, p, d, accent, top, radius, style):
    W, B, T, btn = p["Window"], p["Base"], p["Text"], p["Button"]
    HL, HT = p["Highlight"], p["HighlightedText"]
    border = mix(W, T, 0.32 if not dark else 0.28)
    bt = p["ButtonText"]
    btn_bg, btn_stops = button_background(style, btn, dark)
    hover = mix(btn, accent, 0.14 if not dark else 0.2)
    pressed = mix(btn, accent, 0.28 if not dark else 0.35)
    bt = readable(bt, btn_stops + [btn, hover, pressed], TEXT)
    dis_bt = readable(mix(bt, btn, 0.55), btn_stops + [btn], DISABLED)
    top_text = on(mix(top[0], top[1], 0.5))
    top = (fit_back(top[0], top_text), fit_back(top[1], top_text))
    top_btn = mix(W, "#ffffff", 0.75) if not dark else mix(W, "#ffffff", 0.1)
    top_btn_hover = mix(top_btn, "#ffffff" if not dark else accent, 0.5 if not dark else 0.15)
    top_btn_text = readable(T, [top_btn, top_btn_hover], TEXT)
    top_dis = readable(mix(top_btn_text, top_btn, 0.55), top_btn, DISABLED)
    focus = readable(accent, W, 3.0)
    bar = mix(W, accent, 0.07) if not dark else mix(W, "#000000", 0.22)
    bar_hover = mix(bar, accent, 0.16 if not dark else 0.25)
    bar_text = readable(mix(accent, T, 0.55), [bar, bar_hover], TEXT)
    title = readable(accent, W, TEXT)
    menu = B if not dark else mix(W, "#000000", 0.18)
    menu_text = readable(T, menu, TEXT)
    menu_dis = readable(mix(menu_text, menu, 0.55), menu, DISABLED)
    win_dis = d["WindowText"]
    chunk = readable(mix(accent, B, 0.55), T, TEXT)
    trough = mix(W, "#000000" if not dark else "#ffffff", 0.05)
    handle = mix(W, T, 0.32)
    handle_hover = mix(W, accent, 0.55)
    status = mix(W, "#000000" if not dark else "#000000", 0.05 if not dark else 0.2)
    status_text = readable(T, [status, W], TEXT)
    tab_sel = B
    r, r2 = radius, max(0, radius // 2)
    bevel = ""
    if style == "bevel":
        bevel = ("border-top-color: %s; border-left-color: %s; border-bottom-color: %s; border-right-color: %s;"
                 % (p["Light"], p["Light"], p["Dark"], p["Dark"]))
    rules = [
        ("QToolTip", "background-color: %s; color: %s; border: 1px solid %s; padding: 3px;"
         % (p["ToolTipBase"], p["ToolTipText"], accent)),
        ("QMenuBar", "background-color: %s; color: %s;" % (W, T)),
        ("QMenuBar::item", "background-color: %s; color: %s; padding: 3px 8px;" % (W, T)),
        ("QMenuBar::item:selected", "background-color: %s; color: %s; border-radius: %dpx;" % (HL, HT, r2)),
        ("QMenu", "background-color: %s; color: %s; border: 1px solid %s; padding: 3px;" % (menu, menu_text, border)),
        ("QMenu::item", "background-color: %s; color: %s; padding: 4px 24px 4px 22px; border-radius: %dpx;"
         % (menu, menu_text, r2)),
        ("QMenu::item:selected", "background-color: %s; color: %s;" % (HL, HT)),
        ("QMenu::item:disabled", "background-color: %s; color: %s;" % (menu, menu_dis)),
        ("QMenu::separator", "height: 1px; background-color: %s; margin: 4px 8px;" % border),
        ("QPushButton", "background: %s; color: %s; border: %dpx solid %s; %s border-radius: %dpx; padding: 3px 12px;"
         % (btn_bg, bt, 2 if style == "bevel" else 1, border, bevel, r)),
        ("QPushButton:hover", "background: %s; color: %s;" % (hover, bt)),
        ("QPushButton:pressed, QPushButton:checked", "background: %s; color: %s;" % (pressed, bt)),
        ("QPushButton:default", "border-color: %s;" % focus),
        ("QPushButton:focus", "border-color: %s;" % focus),
        ("QPushButton:disabled", "background: %s; color: %s;" % (btn, dis_bt)),
        # Edit and list boxes are drawn by the platform's style from the palette (Base, Text,
        # Highlight): a rule would fix the colours they had when polished, and the settings
        # dialog gives its boxes colours of their own afterwards.
        ("QCheckBox, QRadioButton", "color: %s;" % T),
        ("QCheckBox:disabled, QRadioButton:disabled", "color: %s;" % win_dis),
        ("QGroupBox", "color: %s; border: 1px solid %s; border-radius: %dpx; margin-top: 10px; padding-top: 4px;"
         % (T, border, r)),
        ("QGroupBox::title", "subcontrol-origin: margin; left: 8px; padding: 0 4px; color: %s;" % title),
        ("QTabWidget::pane", "border: 1px solid %s; top: -1px;" % border),
        ("QTabBar::tab", "background: %s; color: %s; border: 1px solid %s; padding: 4px 12px; margin-right: 2px; "
         "border-top-left-radius: %dpx; border-top-right-radius: %dpx;" % (btn, bt, border, r2, r2)),
        ("QTabBar::tab:selected", "background: %s; color: %s; border-bottom-color: %s;" % (tab_sel, T, tab_sel)),
        ("QTabBar::tab:hover:!selected", "background: %s; color: %s;" % (hover, bt)),
        ("QProgressBar", "background-color: %s; color: %s; border: 1px solid %s; border-radius: %dpx; "
         "text-align: center;" % (B, T, border, r2)),
        ("QProgressBar::chunk", "background-color: %s; color: %s; border-radius: %dpx;" % (chunk, T, r2)),
        ("QScrollBar:vertical", "background: %s; width: 12px; margin: 0;" % trough),
        ("QScrollBar:horizontal", "background: %s; height: 12px; margin: 0;" % trough),
        ("QScrollBar::handle:vertical", "background: %s; min-height: 24px; border-radius: 4px; margin: 2px;" % handle),
        ("QScrollBar::handle:horizontal", "background: %s; min-width: 24px; border-radius: 4px; margin: 2px;" % handle),
        ("QScrollBar::handle:hover", "background: %s;" % handle_hover),
        ("QScrollBar::add-line, QScrollBar::sub-line", "width: 0; height: 0;"),
        ("QScrollBar::add-page, QScrollBar::sub-page", "background: none;"),
        ("QHeaderView::section", "background-color: %s; color: %s; border: 0; border-right: 1px solid %s; "
         "padding: 3px 6px;" % (btn, bt, border)),
        ("QStatusBar", "background-color: %s; color: %s; border-top: 1px solid %s;" % (status, status_text, border)),
        ("QStatusBar QLabel", "color: %s;" % status_text),
        ("QToolBar", "background-color: %s; border: 0; spacing: 3px;" % W),
        # The main window's top bar, page buttons and page titles.
        ("#TopBar", "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %s, stop:1 %s); color: %s;"
         % (top[0], top[1], top_text)),
        ("#TopBar QLabel", "color: %s;" % top_text),
        ("#TopBar QPushButton, #TopBar QComboBox", "background: %s; color: %s; border: 2px solid %s; "
         "border-radius: %dpx; padding: 3px 10px;" % (top_btn, top_btn_text, mix(top[1], top_btn, 0.4), r)),
        ("#TopBar QPushButton:hover, #TopBar QComboBox:hover", "background: %s; color: %s;"
         % (top_btn_hover, top_btn_text)),
        ("#TopBar QPushButton:disabled", "background: %s; color: %s;" % (top_btn, top_dis)),
        ("#TopBar QPushButton:focus, #TopBar QComboBox:focus", "border-color: %s;" % readable(accent, top_btn, 3.0)),
        ("#PageButtons", "background: %s; border-bottom: 1px solid %s;" % (bar, border)),
        ("#PageButtons QPushButton", "background: %s; color: %s; border: 1px solid %s; border-radius: %dpx; "
         "padding: 5px 10px;" % (bar, bar_text, bar, r)),
        ("#PageButtons QPushButton:hover", "background: %s; color: %s; border-color: %s;"
         % (bar_hover, bar_text, border)),
        ("#PageButtons QPushButton:checked", "background: %s; color: %s; border-color: %s; border-bottom: 3px solid %s;"
         % (B, T, border, accent)),
        ("#PageButtons QPushButton:focus", "border: 2px solid %s;" % focus),
        ('QLabel[pageTitle="true"]', "color: %s;" % title),
    ]
    return rules


def write(folder, row):
    number, name, skin_name, dark, window, base, accent, top, radius, style = row
    p, d = palette(dark, window, base, accent)
    rules = style_sheet(dark, p, d, accent, top, radius, style)
    lines = ["; Nimbora skin %d: written by scripts/make-skins.py, edit the table there" % number,
             "[TitlebarSkin]", "SkinName=" + skin_name, "", "[Colors]"]
    lines += ["%s=%s" % (k, v) for k, v in p.items()]
    lines += ["", "[DisabledColors]"]
    lines += ["%s=%s" % (k, v) for k, v in d.items()]
    lines += ["", "[StyleSheet]"]
    n = 0
    for selector, body in rules:
        n += 1
        lines.append("%03d=%s { %s }" % (n, selector, " ".join(body.split())))
    path = os.path.join(folder, name + ".skn")
    with open(path, "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "skins")
    os.makedirs(folder, exist_ok=True)
    assert [row[0] for row in SKINS] == list(range(25))
    for row in SKINS:
        write(folder, row)


if __name__ == "__main__":
    main()
