#!/usr/bin/python3
"""Reads the running program through the desktop's accessibility interface
(AT-SPI) as a screen reader would, and works it from there: prints every
window with its controls (and the label each control is labelled by),
presses message boxes' buttons (Yes to the default catalogue), opens the software entry dialog with
Software > Add and cancels it, and finally chooses Software > Exit.

Run by read_accessibility.sh, which starts an X server, a session bus and the
accessibility bus around the program. Needs python3-pyatspi.
"""
import shutil
import subprocess
import sys
import time

import pyatspi

APP = "Brinekeg"


def find_app(timeout):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == APP:
                return app
        time.sleep(0.2)
    return None


def children(acc):
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield child


STATES = (("checked", pyatspi.STATE_CHECKED), ("focused", pyatspi.STATE_FOCUSED),
          ("focusable", pyatspi.STATE_FOCUSABLE), ("selected", pyatspi.STATE_SELECTED))


def extras(acc):
    """What a reader says beyond the name: the value, the key, the description."""
    said = []
    try:
        value = acc.queryValue()
        said.append(f"value {value.currentValue:g}")
    except NotImplementedError:
        pass
    if acc.getRoleName() == "spin button":
        try:
            text = acc.queryText()
            said.append(f"text {text.getText(0, -1)!r}")
        except NotImplementedError:
            pass
    try:
        action = acc.queryAction()
        keys = [action.getKeyBinding(i) for i in range(action.nActions)]
        keys = [k for k in keys if k]
        if keys:
            said.append(f"key {';'.join(keys)!r}")
    except NotImplementedError:
        pass
    if acc.description:
        said.append(f"description {acc.description!r}")
    try:
        selection = acc.querySelection()
        if selection.nSelectedChildren:
            said.append(f"{selection.nSelectedChildren} selected")
    except NotImplementedError:
        pass
    return said


def describe(acc, depth=0, out=sys.stdout):
    states = acc.getState()
    marks = [name for name, state in STATES if states.contains(state)]
    if not states.contains(pyatspi.STATE_SENSITIVE):
        marks.append("disabled")
    suffix = f" ({', '.join(marks)})" if marks else ""
    name = acc.name.replace("\t", "  [") + ("]" if "\t" in acc.name else "")
    for said in extras(acc):
        suffix += f" [{said}]"
    for label in labels_of(acc):
        suffix += f" <- labelled by {label!r}"
    print(f"{depth:2} {'  ' * depth}{acc.getRoleName()}: {name!r}{suffix}", file=out)
    if acc.getRoleName() == "table":
        describe_rows(acc, depth + 1, out)
        return
    for child in children(acc):
        describe(child, depth + 1, out)


def describe_rows(table, depth, out):
    """A table's first rows, cell by cell: the column headers and each
    selected or focused cell, not every cell of a long list."""
    for child in children(table):
        if child.getRoleName() == "table column header":
            describe(child, depth, out)
    try:
        grid = table.queryTable()
    except NotImplementedError:
        return
    print(f"{depth:2} {'  ' * depth}(selected rows: {list(grid.getSelectedRows())})", file=out)
    for row in range(min(grid.nRows, 3)):
        for column in range(grid.nColumns):
            cell = grid.getAccessibleAt(row, column)
            if cell is not None:
                describe(cell, depth, out)


def focused(acc):
    if acc.getState().contains(pyatspi.STATE_FOCUSED):
        return acc
    for child in children(acc):
        found = focused(child)
        if found is not None:
            return found
    return None


def labels_of(acc):
    names = []
    for relation in acc.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for i in range(relation.getNTargets()):
                names.append(relation.getTarget(i).name)
    return names


def windows(app):
    return [w for w in children(app) if w.getState().contains(pyatspi.STATE_SHOWING)]


def wait_for_window(app, role, name, timeout=10):
    end = time.time() + timeout
    while time.time() < end:
        for window in windows(app):
            if window.getRoleName() == role and (name is None or window.name == name):
                return window
        time.sleep(0.2)
    return None


def find(acc, role, name):
    if acc.getRoleName() == role and acc.name == name:
        return acc
    for child in children(acc):
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def press(acc):
    action = acc.queryAction()
    action.doAction(0)


def main():
    app = find_app(20)
    if app is None:
        print(f"no application {APP} on the accessibility bus", file=sys.stderr)
        return 1
    # Message boxes first: the help library is missing, and maybe the data file.
    while True:
        box = wait_for_window(app, "dialog", None, timeout=3)
        if box is None:
            break
        print("--- message box")
        describe(box)
        # Yes to the default booty: a catalogue with rows to read.
        button = find(box, "push button", "Yes") or find(box, "push button", "OK")
        if button is None:
            print("no button to press", file=sys.stderr)
            return 1
        press(button)
        time.sleep(0.5)
    main_window = wait_for_window(app, "frame", APP)
    if main_window is None:
        print("no main window", file=sys.stderr)
        return 1
    print("--- main window")
    time.sleep(0.5)
    describe(main_window)
    where = focused(main_window)
    print("--- the focus:", "none" if where is None else f"{where.getRoleName()} {where.name!r}")
    # A key as the user presses it (where xdotool is installed): Down
    # selects the next entry, which the reader then finds selected.
    if shutil.which("xdotool") and where is not None:
        subprocess.run(["xdotool", "key", "Down"], check=False)
        time.sleep(0.7)
        print("--- after the Down key")
        describe(where)
    # The item's name, or its name and key where the name carries the key.
    add_item = find(main_window, "menu item", "Add...") or find(main_window, "menu item", "Add...\tCtrl Ins")
    if add_item is None:
        print("no Add item", file=sys.stderr)
        return 1
    press(add_item)
    entry = wait_for_window(app, "dialog", APP)
    if entry is None:
        print("no software entry dialog", file=sys.stderr)
        return 1
    print("--- software entry dialog")
    describe(entry)
    cancel = find(entry, "push button", "Cancel")
    if cancel is None:
        print("no Cancel button", file=sys.stderr)
        return 1
    press(cancel)
    time.sleep(0.5)
    exit_item = find(main_window, "menu item", "Exit") or find(main_window, "menu item", "Exit\t Alt-X")
    if exit_item is None:
        print("no Exit item", file=sys.stderr)
        return 1
    press(exit_item)
    return 0


if __name__ == "__main__":
    sys.exit(main())
