#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# Runs the start-up benchmark for each of two programs, one after the other, in rounds, in the
# one X server this runs in, so that both see the same load (run it inside
# tests/support/xvfb-run-test --tray --wm --, from the repository root):
#   bench/startup/compare-builds.sh [--rounds N] BEFORE_PROGRAM AFTER_PROGRAM BUILD [ARG...]
# The programs are varnholt executables (one of an older commit, e.g. built by
# bench/build-commit.sh COMMIT DIR varnholt); BUILD is this tree's build directory, which has
# the probe, the hello world and the tray probe; the ARGs go to startup-bench.sh (default
# --starts 9 --closes 1). Each round runs the bench once with each program (default 1 round).
# Prints each program's start-up, memory and close figures.
set -uo pipefail
rounds=1
if [ "${1:-}" = --rounds ]; then
    rounds=$2
    shift 2
fi
if [ $# -lt 3 ] || [ ! -x "$1" ] || [ ! -x "$2" ] || [ ! -d "$3" ]; then
    echo "usage: $0 [--rounds N] BEFORE_PROGRAM AFTER_PROGRAM BUILD [ARG...]" >&2
    exit 2
fi
before=$1 after=$2 build=$3
shift 3
[ $# -gt 0 ] || set -- --starts 9 --closes 1
here=$(dirname "$0")
for ((round = 1; round <= rounds; ++round)); do
    for program in "$before" "$after"; do
        echo "=== round $round: $program"
        "$here/startup-bench.sh" --program "$program" --pictures "$here/../../resources/pictures" \
            --wm --tray "$build/tests/support/tray-ready" --probe "$build/bench/startup/startup-probe" \
            --hello "$build/bench/startup/startup-hello" "$@" 2>&1 | sed -n '/^start-up/,$p'
    done
done
