#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# Orca's replies during a run for two programs, one after the other, in the one X server this
# runs in, so that both see the same load (run it inside tests/support/xvfb-run-test --tray
# --wm --, from the repository root):
#   bench/a11y/compare-builds.sh BEFORE_PROGRAM AFTER_PROGRAM BUILD [ARG...]
# The programs are varnholt executables (one of an older commit, e.g. built by
# bench/build-commit.sh COMMIT DIR varnholt); BUILD is this tree's build directory, which has
# the tray probe; the ARGs go to reply-bench.sh (default --speeds "100 50 0" --keys 8).
set -uo pipefail
if [ $# -lt 3 ] || [ ! -x "$1" ] || [ ! -x "$2" ] || [ ! -d "$3" ]; then
    echo "usage: $0 BEFORE_PROGRAM AFTER_PROGRAM BUILD [ARG...]" >&2
    exit 2
fi
before=$1 after=$2 build=$3
shift 3
here=$(dirname "$0")
for program in "$before" "$after"; do
    echo "=== $program"
    "$here/reply-bench.sh" --program "$program" --pictures "$here/../../resources/pictures" \
        --wm --tray "$build/tests/support/tray-ready" "$@" 2>&1 | grep -E '^speed|FAIL'
done
