# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

"""Reads Orca's debug output and prints how long Orca took to answer each key:
    orca-replies.py ORCA_LOG [KEY]
For each press of KEY (default Tab), the time from Orca's handling of the key press to the first
thing it speaks about the program after it (its own echo of the key left out: "tab " in Orca 43,
"tab" in Orca 48), in milliseconds, one a line: "<ms> <what it spoke>". A press that got no
answer before the next press of the key, or before the log ends, is printed as "none".
"""
import re
import sys
from datetime import datetime

STAMP = re.compile(r"^(\d\d:\d\d:\d\d\.\d{6}) - (.*)$")
PRESS = re.compile(r"^vvvvv PROCESS ATSPI_KEY_PRESSED_EVENT: '([^']*)'")
# The text, then the voice's settings as a dictionary: "SPEECH OUTPUT: 'Speed slider 100.'{...}".
SPOKEN = re.compile(r"^SPEECH OUTPUT: '(.*)'\s*(?:voice=\S+\s*)?\{.*\}\s*$")


def seconds(stamp):
    moment = datetime.strptime(stamp, "%H:%M:%S.%f")
    return moment.hour * 3600 + moment.minute * 60 + moment.second + moment.microsecond / 1e6


def replies(lines, key):
    pressed = None  # the time of the press waiting for its answer
    waiting = False
    echo = key.lower()
    for line in lines:
        press = PRESS.match(line)
        if press:
            if waiting:
                yield None, None
            waiting = press.group(1) == key
            pressed = None
            continue
        stamped = STAMP.match(line)
        if not stamped or not waiting:
            continue
        at = seconds(stamped.group(1))
        if pressed is None:
            pressed = at
        spoken = SPOKEN.match(stamped.group(2))
        if spoken and spoken.group(1).strip() != echo:
            yield (at - pressed) * 1000.0, spoken.group(1)
            waiting = False
    if waiting:
        yield None, None


def main(argv):
    key = argv[2] if len(argv) > 2 else "Tab"
    with open(argv[1], encoding="utf-8", errors="replace") as log:
        for ms, spoken in replies(log.read().splitlines(), key):
            print("none" if ms is None else "%.0f %s" % (ms, spoken))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
