#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# Runs the main window benchmark of two builds one after the other, in rounds, in the one X
# server this runs in, so that both see the same load (run it inside
# tests/support/xvfb-run-test --tray --):
#   bench/app/compare-builds.sh [--rounds N] [--filter REGEX] BEFORE_BENCH AFTER_BENCH [ARG...]
# BEFORE_BENCH and AFTER_BENCH are app_bench programs (one of an older commit, e.g. built by
# bench/build-commit.sh COMMIT DIR app_bench); the ARGs go to both. Prints one line per round
# and build, each benchmark's name and figures.
set -uo pipefail
rounds=3 filter='EventHandling/repaints_off:0/'
while [ $# -gt 0 ]; do
    case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --filter) filter=$2; shift 2 ;;
    *) break ;;
    esac
done
if [ $# -lt 2 ] || [ ! -x "$1" ] || [ ! -x "$2" ]; then
    echo "usage: $0 [--rounds N] [--filter REGEX] BEFORE_BENCH AFTER_BENCH [ARG...]" >&2
    exit 2
fi
before=$1 after=$2
shift 2
for ((round = 1; round <= rounds; ++round)); do
    for which in before after; do
        if [ $which = before ]; then bench=$before; else bench=$after; fi
        "$bench" --benchmark_filter="$filter" "$@" 2>/dev/null | grep BM_ | tr -s ' ' |
            sed "s/^/round $round $which: /"
    done
done
