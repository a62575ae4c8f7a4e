# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

"""Runs Debian's Orca as the e2e tests need it:  orca-run.py DEBUG_FILE [ORCA_OPTION...]

It is Orca itself (/usr/bin/orca's own main), with three things changed that a test cannot
change from outside:
- its debug output goes to DEBUG_FILE line by line (Orca leaves its file block-buffered, and
  a test reads the file while Orca runs), at the level where it writes what it speaks;
- it does not refuse to start, nor stop, because another Orca runs for the same user (it asks
  pgrep for processes named "orca", which tests run side by side would be to each other);
- it keeps the process name it was started with, so that no other Orca counts it either.
"""
import runpy
import sys

ORCA = "/usr/bin/orca"


def main(argv):
    debug_path = argv[1]
    sys.argv = [ORCA] + argv[2:]
    script = runpy.run_path(ORCA, run_name="orca_script")
    orca_main = script["main"]
    orca_main.__globals__["otherOrcas"] = lambda: []
    orca_main.__globals__["setProcessName"] = lambda name: False
    from orca import debug

    debug.debugLevel = debug.LEVEL_INFO
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(debug_path, "w", buffering=1, encoding="utf-8")
    return orca_main()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
