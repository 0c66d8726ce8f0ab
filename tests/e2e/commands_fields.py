#!/usr/bin/env python3
"""Prints the text of the named fields of the running regrese window, one "name=text" a line,
read through the accessibility bus: python3 commands_fields.py NAME..."""
import sys

import pyatspi


def fields(names):
    found = {}
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "regrese":
            continue
        for obj in pyatspi.findAllDescendants(app, lambda o: o.getRoleName() == "text"):
            if obj.name in names:
                found[obj.name] = obj.queryText().getText(0, -1)
    return found


def main():
    names = sys.argv[1:]
    found = fields(names)
    for name in names:
        print(f"{name}={found.get(name, '<missing>')}")


if __name__ == "__main__":
    main()
