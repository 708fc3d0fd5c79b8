#!/usr/bin/python3
"""Reads Nimbora through AT-SPI, as a screen reader does, and prints what it found as JSON.

  atspi_probe.py page SECONDS TEXT...   waits until every TEXT is in a web page of Nimbora
  atspi_probe.py alerts SECONDS         waits until Nimbora shows an alert (a page part or window)
  atspi_probe.py controls SECONDS TITLE the shown controls of Nimbora's windows whose title holds
                                        TITLE: the named ones and the ones without a name
Exit code 0 when found (page) or when no control lacks a name (controls), 1 otherwise,
2 when pyatspi is missing.
"""
import json
import sys
import time

try:
    import pyatspi
except ImportError:
    print(json.dumps({"error": "pyatspi is missing (apt install python3-pyatspi)"}))
    sys.exit(2)

# Roles a user operates: each needs a name a screen reader can speak.
CONTROL_ROLES = {
    "push button", "toggle button", "check box", "radio button", "combo box", "text",
    "password text", "spin button", "slider", "list", "list box", "tree", "tree table",
    "table", "page tab", "menu item", "check menu item", "radio menu item", "menu", "link",
    "entry",
}


def nimbora():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "Nimbora":
            return app
    return None


def children(node):
    for i in range(node.childCount):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            yield child


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def text_of(node):
    try:
        return node.queryText().getText(0, -1)
    except Exception:
        return ""


def page_texts(app):
    """Names and texts of everything inside the program's web documents."""
    found = []

    def walk(node, inside, depth):
        if depth > 80:
            return
        try:
            role = node.getRoleName()
        except Exception:
            return
        inside = inside or role == "document web"
        if inside:
            for value in (node.name, text_of(node)):
                if value:
                    found.append(value)
        for child in children(node):
            walk(child, inside, depth + 1)

    walk(app, False, 0)
    return found


def alerts(app):
    """What the program gives as alerts: windows and page parts a screen reader speaks at once."""
    found = []

    def walk(node, depth):
        if depth > 80:
            return
        try:
            role = node.getRoleName()
        except Exception:
            return
        if role in ("alert", "notification"):
            words = []

            def gather(part, level):
                words.extend(w for w in (part.name, text_of(part)) if w and w not in words)
                if level < 4:
                    for child in children(part):
                        gather(child, level + 1)

            gather(node, 0)
            found.append(" ".join(w for w in words if w).strip()[:200] or role)
        for child in children(node):
            walk(child, depth + 1)

    walk(app, 0)
    return found


def controls(app, title):
    named, unnamed = [], []

    def walk(node, path, depth):
        if depth > 80 or not showing(node):
            return
        try:
            role = node.getRoleName()
            name = node.name
        except Exception:
            return
        here = path + [f"{role} '{name}'" if name else role]
        if role in CONTROL_ROLES:
            (named if name.strip() else unnamed).append(" > ".join(here) if not name.strip()
                                                        else f"{role} '{name}'")
        for child in children(node):
            walk(child, here, depth + 1)

    for window in children(app):
        if title in window.name:
            walk(window, [], 0)
    return named, unnamed


def main():
    if sys.argv[1] == "--check":
        sys.exit(0)
    command, seconds = sys.argv[1], float(sys.argv[2])
    deadline = time.monotonic() + seconds
    result = {}
    ok = False
    while True:
        app = nimbora()
        if app is not None:
            if command == "page":
                wanted = sys.argv[3:]
                texts = page_texts(app)
                found = {w: next((t for t in texts if w in t), None) for w in wanted}
                missing = [w for w, t in found.items() if t is None]
                result = {"found": {w: t for w, t in found.items() if t is not None},
                          "missing": missing, "texts": texts}
                ok = not missing
            elif command == "alerts":
                result = {"alerts": alerts(app)}
                ok = bool(result["alerts"])
            else:
                title = sys.argv[3]
                named, unnamed = controls(app, title)
                result = {"named": named, "unnamed": unnamed}
                ok = bool(named) and not unnamed
        else:
            result = {"error": "no application \"Nimbora\" on the accessibility bus"}
        if ok or time.monotonic() > deadline:
            break
        time.sleep(0.5)
    print(json.dumps(result))
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
