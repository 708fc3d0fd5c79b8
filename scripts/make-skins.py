#!/usr/bin/env python3
"""Writes the 25 stored skins (data/skins/*.skn) from the compact table below.

Each row gives a skin's few defining colours and its shape; every other palette role and the
style sheet are derived here, and every text colour is moved towards black or white until it
reaches the WCAG AA contrast (4.5:1, 3:1 for disabled text) on each background it meets, so a
new row cannot produce an unreadable skin. Run it after editing the table:

    python3 scripts/make-skins.py [OUTPUT_FOLDER]
    python3 scripts/make-skins.py --page-colours   # the page colour rows of src/pages/SkinColours.cpp

No two skins may look alike: window, button and highlight colours of any two differ by at least
40 (summed channel differences), or the script stops.
"""
import os
import sys

# number, file, SkinName, dark, window, base, accent, top bar (from, to), corner radius, buttons
SKINS = [
    (0, "per-plex", "Per-plex", False, "#e2c8f6", "#fcf8ff", "#6a4c9c", ("#7d5fb0", "#553a85"), 4, "gradient"),
    (1, "mac-osxp", "Mac-OSXP", False, "#e4e4d9", "#ffffff", "#5c6b7a", ("#e9e9e9", "#b4b4b4"), 10, "glossy"),
    (2, "harborview", "Harborview", False, "#b3c2f1", "#f6f8ff", "#3e4aa9", ("#5062b8", "#36449a"), 3, "gradient"),
    (3, "steeltech", "SteelTech", True, "#2a3a4a", "#1c2733", "#5b8fc7", ("#3a5068", "#1f2c3a"), 2, "flat"),
    (4, "xterra", "XTerra", False, "#e7d49e", "#fbf8ee", "#166289", ("#1b729e", "#0f4a68"), 5, "gradient"),
    (5, "antares", "Antares", True, "#191d1d", "#121212", "#e0a030", ("#3a3a3a", "#161616"), 0, "flat"),
    (6, "neos", "Neos", False, "#b8b2b8", "#f6f5f2", "#ff9600", ("#5a5a5a", "#3a3a3a"), 3, "gradient"),
    (7, "xp-luna", "XP Luna", False, "#fbeaaf", "#ffffff", "#316ac5", ("#2563d8", "#0a46b8"), 3, "glossy"),
    (8, "cold-steel", "Cold Steel", True, "#3e4654", "#30363f", "#9fb8d8", ("#5a667c", "#3a4354"), 3, "gradient"),
    (9, "mini-os", "Mini-OS", False, "#fff6dc", "#fffdf6", "#a8650f", ("#f2b55c", "#e39a33"), 8, "flat"),
    (10, "itunes", "iTunes", False, "#a6b8d2", "#f4f7fb", "#1f8ac0", ("#d0dbe8", "#9fb1c8"), 9, "glossy"),
    (11, "corona", "Corona", True, "#4b2217", "#2a1810", "#e06a50", ("#7a3420", "#361610"), 4, "gradient"),
    (12, "le4", "LE4", False, "#d0c9d8", "#ffffff", "#11276c", ("#1a3580", "#0a1a4d"), 2, "bevel"),
    (13, "plex", "Plex", False, "#e1effc", "#ffffff", "#2158a6", ("#4d85d4", "#2f63b5"), 4, "gradient"),
    (14, "blink-blink", "Blink Blink", False, "#fad8ea", "#fffafd", "#b0306f", ("#d64f92", "#a02a68"), 12, "flat"),
    (15, "sputnik", "Sputnik", False, "#cee2b9", "#f8fbf2", "#4e5d4e", ("#5b675b", "#404a40"), 0, "bevel"),
    (16, "rogue-olive", "Rogue Olive", True, "#2f3a20", "#222a17", "#9dbb6a", ("#667f51", "#3b4a2e"), 3, "flat"),
    (17, "plex-mx", "Plex-MX", True, "#081835", "#070f20", "#3d7ef5", ("#23406e", "#101e38"), 4, "gradient"),
    (18, "royale1-blue", "Royale1-Blue", False, "#c7d2fd", "#ffffff", "#1c4fd8", ("#3f78d4", "#1f4e9c"), 6, "glossy"),
    (19, "atlantek2", "Atlantek2", False, "#a0e0d3", "#f4fbfa", "#2d8070", ("#3d8a7c", "#24665a"), 4, "gradient"),
    (20, "layout", "Layout", False, "#c3f1d1", "#f7fdf8", "#4d4c7c", ("#5a5990", "#36355c"), 2, "flat"),
    (21, "iglass", "iGlass", False, "#c8fcf5", "#fbfffe", "#0f8081", ("#7fd0d3", "#46aeb2"), 10, "glossy"),
    (22, "fire-flexx", "Fire Flexx", True, "#2c0e0a", "#1e0906", "#ff6a3d", ("#9a2410", "#3c0e06"), 2, "gradient"),
    (23, "cloud-9", "Cloud 9", False, "#feffff", "#ffffff", "#5aa0e6", ("#b3d2f0", "#86b6e6"), 12, "flat"),
    (24, "luminati", "Luminati", True, "#342458", "#251a40", "#a48cff", ("#5c4c9e", "#33285e"), 6, "glossy"),
]

TEXT, DISABLED, OUTLINE = 4.5, 3.0, 3.0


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
    # Buttons take a little of the accent, so skins with similar windows still differ.
    button = mix(window, accent, 0.1) if not dark else mix(window, accent, 0.16)
    highlight = accent
    highlighted = on(highlight)
    if ratio(highlighted, highlight) < TEXT + 0.05:
        highlight = readable(accent, highlighted, TEXT)
    alt = mix(base, window, 0.55)
    tip = mix(accent, "#ffffff", 0.86) if not dark else mix(accent, "#000000", 0.72)
    p = {
        "Window": window, "WindowText": text, "Base": base, "AlternateBase": alt, "Text": text,
        "Button": button, "ButtonText": readable(text, button, TEXT),
        "Highlight": highlight, "HighlightedText": highlighted,
        "ToolTipBase": tip, "ToolTipText": readable(text, tip, 7.0),
        "PlaceholderText": readable(mix(text, base, 0.5), base, TEXT),
        "Light": mix(button, "#ffffff", 0.6 if not dark else 0.18),
        "Midlight": mix(button, "#ffffff", 0.3 if not dark else 0.09),
        # The outline of check boxes, radio buttons and edit, combo and list boxes: it must stand
        # out from everything such a control sits on.
        "Mid": readable(mix(window, text, 0.45), [window, base, button], OUTLINE),
        "Shadow": mix(button, "#000000", 0.8),
        # Links sit on boxes (Base) and on the window itself (labels).
        "Link": readable(mix(accent, text, 0.15), [base, window], TEXT),
        "LinkVisited": readable("#7a3fb0" if not dark else "#c7a6ff", [base, window], TEXT),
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
    edge = readable(border, [W], OUTLINE)  # a button's outline on the window
    bt = p["ButtonText"]
    btn_bg, btn_stops = button_background(style, btn, dark)
    hover = mix(btn, accent, 0.14 if not dark else 0.2)
    pressed = mix(btn, accent, 0.28 if not dark else 0.35)
    bt = readable(bt, btn_stops + [btn], TEXT)
    # A light accent would wash the text out of a hovered or pressed button: those move away.
    hover, pressed = fit_back(hover, bt), fit_back(pressed, bt)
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
         % (btn_bg, bt, 2 if style == "bevel" else 1, edge, bevel, r)),
        ("QPushButton:hover", "background: %s; color: %s;" % (hover, bt)),
        ("QPushButton:pressed, QPushButton:checked", "background: %s; color: %s;" % (pressed, bt)),
        ("QPushButton:default", "border-color: %s;" % focus),
        # Two pixels wide, with the padding one smaller, so focus shows without moving the text.
        ("QPushButton:focus", "border: 2px solid %s; padding: %s;" % (focus, "3px 12px" if style == "bevel" else "2px 11px")),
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


def page_colours(dark, p, top, accent):
    """The colours of the weather pages in this skin: a header like the window's top bar, and a
    body that is light in light skins and dark in dark ones; every text reads at AA."""
    W, B, T = p["Window"], p["Base"], p["Text"]
    header_text = on(mix(top[0], top[1], 0.5))
    header = fit_back(mix(top[0], top[1], 0.5), header_text)
    if not dark:
        body = mix(B, W, 0.3)
        cell = mix(mix(B, W, 0.75), accent, 0.06)
        footer = mix(W, accent, 0.12)
    else:
        body = B
        cell = mix(W, accent, 0.1)
        footer = mix(B, "#000000", 0.35)
    try:
        text = readable(T, [body, cell, footer], 7.0)
    except SystemExit:
        text = readable(T, [body, cell, footer], TEXT)
    return {
        "LocationBack": header, "CellBack": cell, "FooterBack": footer,
        "BigTempColour": readable(accent, [body, cell], TEXT),
        "LocationText": header_text, "BodyBack": body, "BodyText": text,
        "MutedText": readable(mix(text, body, 0.4), [body, cell], TEXT),
        "FooterText": readable(mix(text, footer, 0.2), footer, TEXT),
        "LinkColour": readable(accent, [body, cell, footer], TEXT),
    }


PAGE_FIELDS = ["LocationBack", "CellBack", "FooterBack", "BigTempColour", "LocationText", "BodyBack",
               "BodyText", "MutedText", "FooterText", "LinkColour"]


def skin_colours(row):
    number, name, skin_name, dark, window, base, accent, top, radius, style = row
    p, d = palette(dark, window, base, accent)
    return p, d, page_colours(dark, p, top, accent)


def distance(a, b):
    return sum(abs(x - y) for x, y in zip(rgb(a), rgb(b)))


def check_distinct():
    """No two skins alike: window, button and highlight each at least 40 apart (summed channels)."""
    looks = [(row[2], skin_colours(row)[0]) for row in SKINS]
    for i, (name_a, a) in enumerate(looks):
        for name_b, b in looks[i + 1:]:
            for role in ("Window", "Button", "Highlight"):
                if distance(a[role], b[role]) < 40:
                    raise SystemExit("%s and %s: %s only %d apart" % (name_a, name_b, role,
                                                                      distance(a[role], b[role])))


def print_page_colours():
    """The rows of src/pages/SkinColours.cpp."""
    for row in SKINS:
        c = skin_colours(row)[2]
        print('    {"%s", {%s}},' % (row[2].upper(), ", ".join('"%s"' % c[f] for f in PAGE_FIELDS)))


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
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    folder = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "data", "skins")
    os.makedirs(folder, exist_ok=True)
    assert [row[0] for row in SKINS] == list(range(25))
    check_distinct()
    if "--page-colours" in sys.argv:
        print_page_colours()
        return
    for row in SKINS:
        write(folder, row)


if __name__ == "__main__":
    main()
