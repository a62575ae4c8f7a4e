#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# The text-on figures of bench/platform/TEXT.md: the real program of each build, driven by
# the probe (TextRunProbe.cpp, loaded with LD_PRELOAD), in rounds that alternate the builds,
# all in the one X server this runs in and pinned to the same cores:
#   bench/platform/text-run.sh [--rounds N] [--cores LIST] [--seconds S] [--trials T]
#                              [--animate] PROBE PROGRAM...
# PROBE is build/release/bench/platform/libtext-run-probe.so, each PROGRAM a varnholt binary
# (an older commit's built by bench/build-commit.sh COMMIT DIR varnholt). Per round and
# program: a size-16 run stopped after S seconds (60), its solutions and its memory after the
# run; then T real clicks (5) each on Stop, Pause and the size spinner during size-12 runs,
# and the time each took to be handled; with --animate, the clicks once more with placements
# animated. --seconds 0 leaves the size-16 run out. Run it inside
# tests/support/xvfb-run-test --tray --.
set -uo pipefail
rounds=3 cores=4,5 seconds=60 trials=5 animate=0
while [ $# -gt 0 ]; do
    case "$1" in
    --animate) animate=1; shift ;;
    --rounds) rounds=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --trials) trials=$2; shift 2 ;;
    *) break ;;
    esac
done
if [ $# -lt 2 ] || [ ! -f "$1" ]; then
    echo "usage: $0 [--rounds N] [--cores LIST] [--seconds S] [--trials T] PROBE PROGRAM..." >&2
    exit 2
fi
probe=$(realpath "$1")
shift
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), cores $cores"
for ((round = 1; round <= rounds; ++round)); do
    for program in "$@"; do
        if [ "$seconds" -gt 0 ]; then
            echo "== round $round, $program, size 16 for $seconds s"
            VARNHOLT_PROBE=run:16:$seconds LD_PRELOAD=$probe timeout $((seconds + 120)) \
                taskset -c "$cores" "$program" 2>/dev/null
        fi
        if [ "$trials" -gt 0 ]; then
            echo "== round $round, $program, clicks during size-12 runs"
            VARNHOLT_PROBE=clicks:12:$trials LD_PRELOAD=$probe timeout 300 \
                taskset -c "$cores" "$program" 2>/dev/null | grep -v '^trial'
        fi
        if [ "$trials" -gt 0 ] && [ $animate -eq 1 ]; then
            echo "== round $round, $program, clicks during size-12 runs, placements animated"
            VARNHOLT_PROBE=clicks:12:$trials:animate LD_PRELOAD=$probe timeout 300 \
                taskset -c "$cores" "$program" 2>/dev/null | grep -v '^trial'
        fi
    done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
