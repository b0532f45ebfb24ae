#!/usr/bin/python3
"""Prints what the desktop's accessibility interface (AT-SPI) shows of a
running Brinekeg: each window's role and name, and every menu with its items.
Run it inside the same D-Bus session as the program."""
import sys
import time

import pyatspi


def walk(node, depth, out, limit=12):
    try:
        role = node.getRoleName()
        name = node.name or ""
    except Exception:
        return
    text = ""
    try:
        t = node.queryText()
        text = t.getText(0, t.characterCount)
    except Exception:
        pass
    out.append("%s%s %r%s" % ("  " * depth, role, name, (" text=%r" % text) if text and text != name else ""))
    if depth >= limit:
        return
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i), depth + 1, out, limit)


def main():
    wanted = sys.argv[1] if len(sys.argv) > 1 else "brinekeg"
    deadline = time.time() + 20
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and wanted in (app.name or "").lower():
                out = []
                walk(app, 0, out)
                print("\n".join(out))
                return 0
        time.sleep(0.5)
    print("no application named %s on the accessibility bus" % wanted, file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
