#!/usr/bin/python3
"""Through the accessibility bus, as a screen reader sees the window: every value field and check
box is found by the name of its label, fields are read, and a button is pressed."""
import sys
import time

import pyatspi


def application(name):
    for _ in range(200):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.05)
    sys.exit(f"FAIL: no application {name!r} on the accessibility bus")


def find(app, name):
    found = pyatspi.findDescendant(app, lambda node: node is not None and node.name == name)
    if found is None:
        sys.exit(f"FAIL: nothing named {name!r}")
    return found


def text(node):
    return node.queryText().getText(0, -1)


def main():
    app = application("regrese")
    fields = ["Položka číslo", "Hodnota položky X", "Hodnota položky Y", "Parametr a", "Parametr b",
              "Koeficient determinace R²"]
    for name in fields:
        shown = text(find(app, name))
        if shown != "---":
            sys.exit(f"FAIL: {name!r} shows {shown!r}")
    for name in ["Průchod nulou", "Zobrazit fragment programu"]:
        if find(app, name).getRole() != pyatspi.ROLE_CHECK_BOX:
            sys.exit(f"FAIL: {name!r} is not a check box")

    find(app, "Přidat položku").queryAction().doAction(0)
    for _ in range(100):
        if text(find(app, "Položka číslo")) == "1 z 1":
            break
        time.sleep(0.05)
    else:
        sys.exit(f"FAIL: after adding, the position reads {text(find(app, 'Položka číslo'))!r}")
    print("PASS")


if __name__ == "__main__":
    main()
