# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

"""Reads the running program's accessibility tree over the AT-SPI bus, as a screen reader does.

    a11y.py PID tree VERSION        checks the controls against the table below; the version
                                    panel must show VERSION
    a11y.py PID describe ROLE NAME  prints the description of the showing ROLE named NAME
    a11y.py PID value ROLE NAME     prints its current, lowest and highest value
    a11y.py PID press ROLE NAME     runs its press action
    a11y.py PID x ROLE NAME         prints its left edge on the screen

Exit code 0 when it read what was asked (and for `tree`, found everything as expected), 1 when
it did not, 2 when the program is not on the bus yet. Each call reads afresh: nothing is cached
from one call to the next.
"""
import sys

import pyatspi

# Every control of the window as a screen reader finds it: role, name and, where the program
# shows it as a hint, the description (None: not compared). Each must be showing, exactly once.
CONTROLS = [
    ("push button", "Stop", "Stop animation"),
    ("push button", "Pause", "Pause animation"),
    ("push button", "Play", "Start/continue animation"),
    ("label", "Size", None),
    ("spin button", "Board size", "From 1 to 16; the Up and Down keys change it"),
    ("filler", "Board size spinner", "Set board size"),
    ("push button", "Size up", None),
    ("push button", "Size down", None),
    ("label", "Speed", None),
    ("slider", "Speed", None),
    ("check box", "Show text messages", "Display algorithm progress in window below"),
    ("check box", "Pause after a solution is found", "Pauses the animation between solutions"),
    ("check box", "Animate placements", "Shows the algorithm's progress visually at each step"),
    ("check box", "Size window to board",
     "Make the program's window conform to the size of the board"),
    ("check box", "Single step (manual mode)",
     "Pauses the animation after each step in the algorithm"),
    ("text", "Messages", None),
    ("scroll bar", "Messages, up and down", None),
    ("separator", "Splitter bar", None),
    # The status panels are named by the texts they show.
    ("label", " Ready.", None),
    ("label", " Solutions found: 0", None),
    ("label", " Version %(version)s     ", None),
    ("image", "Board", "8 by 8 board; no queens."),
]

# Roles that only hold other elements; a screen reader passes through them unnamed.
CONTAINERS = {"application", "frame", "filler", "split pane", "status bar", "panel"}
# The status bar's size grip, a decoration that Qt offers without a role.
DECORATIONS = {"unknown"}


def find_program(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def showing(element):
    return element.getState().contains(pyatspi.STATE_SHOWING)


def elements(root):
    """Every showing element under root, depth first."""
    stack = [root]
    while stack:
        element = stack.pop()
        if element is None or not showing(element):
            continue
        yield element
        stack.extend(element.getChildAtIndex(i) for i in reversed(range(element.childCount)))


def describe(element):
    return "%s %r (description %r)" % (element.getRoleName(), element.name, element.description)


def check_tree(app, version):
    found = list(elements(app))
    problems = []
    for role, name, description in CONTROLS:
        name = name % {"version": version}
        matches = [e for e in found if e.getRoleName() == role and e.name == name]
        if len(matches) != 1:
            problems.append("%d showing %s named %r, expected 1" % (len(matches), role, name))
            continue
        if description is not None and matches[0].description != description:
            problems.append("%s %r has description %r, expected %r"
                            % (role, name, matches[0].description, description))
    for element in found:
        role = element.getRoleName()
        if not element.name and role not in CONTAINERS | DECORATIONS:
            problems.append("unnamed: " + describe(element))
    # One element for the whole board: its squares are not offered one by one.
    pictures = [e for e in found if e.getRoleName() == "image"]
    if len(pictures) != 1:
        problems.append("%d showing pictures, expected the board alone" % len(pictures))
    for element in pictures:
        if element.childCount != 0:
            problems.append("the board offers %d children" % element.childCount)
    for problem in problems:
        print(problem)
    return not problems


def named(app, role, name):
    for element in elements(app):
        if element.getRoleName() == role and element.name == name:
            return element
    print("no showing %s named %r" % (role, name))
    return None


def main(argv):
    pid, command = int(argv[1]), argv[2]
    try:
        app = find_program(pid)
    except Exception as error:  # the bus itself may not answer yet
        print("the accessibility bus does not answer: %s" % error)
        return 2
    if app is None or app.childCount == 0:
        print("the program is not on the accessibility bus")
        return 2
    if command == "tree":
        return 0 if check_tree(app, argv[3]) else 1
    element = named(app, argv[3], argv[4])
    if element is None:
        return 1
    if command == "describe":
        print(element.description)
    elif command == "value":
        value = element.queryValue()
        print("%g %g %g" % (value.currentValue, value.minimumValue, value.maximumValue))
    elif command == "press":
        action = element.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "Press" not in names:
            print("%s has no press action: %s" % (describe(element), names))
            return 1
        action.doAction(names.index("Press"))
    elif command == "x":
        print(element.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x)
    else:
        print("unknown command %r" % command)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
