# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

"""Listens on the accessibility bus to every object: event, as a screen reader such as Orca
does, and counts them:  event-listener.py COUNTS_FILE

Registering the listener tells every program on the bus (through the AT-SPI registry) that
object: events are wanted, so that Qt's bridge sends each one. The listener only counts: it
asks the programs nothing. On SIGUSR1 it writes every count so far to COUNTS_FILE (replaced
whole), one line an event type and source object: COUNT TYPE PATH. It writes READY to standard
output once it is registered.
"""
import os
import signal
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

counts = {}


def on_event(event):
    # The source's path is part of the signal: reading it asks the program nothing.
    key = (event.type, event.source.path if event.source is not None else "-")
    counts[key] = counts.get(key, 0) + 1


def write_counts(path):
    with open(path + ".new", "w", encoding="utf-8") as out:
        for (kind, source), count in sorted(counts.items()):
            out.write("%d %s %s\n" % (count, kind, source))
    # Replaced whole, so that a reader never sees half of it.
    os.replace(path + ".new", path)
    return True


def main(argv):
    path = argv[1]
    listener = Atspi.EventListener.new(on_event)
    if not listener.register("object:"):
        print("could not register for object: events", file=sys.stderr)
        return 1
    write_counts(path)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, write_counts, path)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, lambda: Atspi.event_quit() or False)
    print("READY", flush=True)
    Atspi.event_main()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
