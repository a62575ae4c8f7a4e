#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# The long runs of bench/reliability/README.md, side by side, each in an X server of its own:
#   bench/reliability/long-runs.sh BUILD_DIR [SECONDS]
# a full size-12 run and a size-16 run stopped after SECONDS (600), both with text messages on
# and animation off. Their output (figures each minute, then the peak memory) goes to stdout.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: long-runs.sh BUILD_DIR [SECONDS]}
seconds=${2:-600}
program=$build/bench/reliability/long-run
[ -x "$program" ] || { echo "long-runs.sh: no $program (build the long-run target)" >&2; exit 2; }
run=$root/tests/support/xvfb-run-test
out=$(mktemp -d)
"$run" --tray -- "$program" --size 12 >"$out/12" 2>&1 &
full=$!
"$run" --tray -- "$program" --size 16 --seconds "$seconds" >"$out/16" 2>&1 &
stopped=$!
wait $full; full_rc=$?
wait $stopped; stopped_rc=$?
echo "== size 12, to its end (exit $full_rc)"; grep -v XDG_RUNTIME "$out/12"
echo "== size 16, stopped after $seconds s (exit $stopped_rc)"; grep -v XDG_RUNTIME "$out/16"
rm -rf "$out"
[ $full_rc -eq 0 ] && [ $stopped_rc -eq 0 ]
