# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

"""Reads the running program's accessibility tree over the AT-SPI bus, as a screen reader does.

    a11y.py PID tree VERSION        checks the controls against the table below; the version
                                    panel must show VERSION
    a11y.py PID describe ROLE NAME  prints the description of the showing ROLE named NAME
    a11y.py PID value ROLE NAME     prints its current, lowest and highest value
    a11y.py PID press ROLE NAME     runs its press action
    a11y.py PID x ROLE NAME         prints its left edge on the screen
    a11y.py role ROLE...            prints the AT-SPI library's name of each ROLE, one a line

ROLE is the name of the role's constant in the AT-SPI library (PUSH_BUTTON, SPIN_BUTTON, IMAGE):
the names the library gives the roles differ between its versions ("push button" in 2.46,
"button" in 2.56), the constants do not. Roles are compared as the library's values.

Exit code 0 when it read what was asked (and for `tree`, found everything as expected), 1 when
it did not, 2 when the program is not on the bus yet. Each call reads afresh: nothing is cached
from one call to the next.
"""
import sys

import pyatspi
from gi.repository import Atspi  # the version pyatspi asked for

# Every control of the window as a screen reader finds it: role, name and, where the program
# shows it as a hint, the description (None: not compared). Each must be showing, exactly once.
CONTROLS = [
    (Atspi.Role.PUSH_BUTTON, "Stop", "Stop animation"),
    (Atspi.Role.PUSH_BUTTON, "Pause", "Pause animation"),
    (Atspi.Role.PUSH_BUTTON, "Play", "Start/continue animation"),
    (Atspi.Role.LABEL, "Size", None),
    (Atspi.Role.SPIN_BUTTON, "Board size", "From 1 to 16; the Up and Down keys change it"),
    (Atspi.Role.FILLER, "Board size spinner", "Set board size"),
    (Atspi.Role.PUSH_BUTTON, "Size up", None),
    (Atspi.Role.PUSH_BUTTON, "Size down", None),
    (Atspi.Role.LABEL, "Speed", None),
    (Atspi.Role.SLIDER, "Speed", None),
    (Atspi.Role.CHECK_BOX, "Show text messages", "Display algorithm progress in window below"),
    (Atspi.Role.CHECK_BOX, "Pause after a solution is found",
     "Pauses the animation between solutions"),
    (Atspi.Role.CHECK_BOX, "Animate placements",
     "Shows the algorithm's progress visually at each step"),
    (Atspi.Role.CHECK_BOX, "Size window to board",
     "Make the program's window conform to the size of the board"),
    (Atspi.Role.CHECK_BOX, "Single step (manual mode)",
     "Pauses the animation after each step in the algorithm"),
    (Atspi.Role.TEXT, "Messages", None),
    (Atspi.Role.SCROLL_BAR, "Messages, up and down", None),
    (Atspi.Role.SEPARATOR, "Splitter bar", None),
    # The status panels are named by the texts they show.
    (Atspi.Role.LABEL, " Ready.", None),
    (Atspi.Role.LABEL, " Solutions found: 0", None),
    (Atspi.Role.LABEL, " Version %(version)s     ", None),
    (Atspi.Role.IMAGE, "Board", "8 by 8 board; no queens."),
]

# Roles that only hold other elements; a screen reader passes through them unnamed.
CONTAINERS = {Atspi.Role.APPLICATION, Atspi.Role.FRAME, Atspi.Role.FILLER, Atspi.Role.SPLIT_PANE,
              Atspi.Role.STATUS_BAR, Atspi.Role.PANEL}
# The status bar's size grip, a decoration that Qt offers without a role.
DECORATIONS = {Atspi.Role.UNKNOWN}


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


def role_name(role):
    return Atspi.role_get_name(role)


def describe(element):
    return "%s %r (description %r)" % (role_name(element.getRole()), element.name,
                                       element.description)


def check_tree(app, version):
    found = list(elements(app))
    problems = []
    for role, name, description in CONTROLS:
        name = name % {"version": version}
        matches = [e for e in found if e.getRole() == role and e.name == name]
        if len(matches) != 1:
            problems.append("%d showing %s named %r, expected 1"
                            % (len(matches), role_name(role), name))
            continue
        if description is not None and matches[0].description != description:
            problems.append("%s %r has description %r, expected %r"
                            % (role_name(role), name, matches[0].description, description))
    for element in found:
        if not element.name and element.getRole() not in CONTAINERS | DECORATIONS:
            problems.append("unnamed: " + describe(element))
    # One element for the whole board: its squares are not offered one by one.
    pictures = [e for e in found if e.getRole() == Atspi.Role.IMAGE]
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
        if element.getRole() == role and element.name == name:
            return element
    print("no showing %s named %r" % (role_name(role), name))
    return None


def role_of(constant):
    role = getattr(Atspi.Role, constant, None)
    if not isinstance(role, Atspi.Role):
        print("the AT-SPI library has no role %r" % constant)
    return role


def main(argv):
    if argv[1] == "role":
        roles = [role_of(constant) for constant in argv[2:]]
        if not all(isinstance(role, Atspi.Role) for role in roles):
            return 1
        for role in roles:
            print(role_name(role))
        return 0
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
    role = role_of(argv[3])
    if not isinstance(role, Atspi.Role):
        return 1
    element = named(app, role, argv[4])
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
