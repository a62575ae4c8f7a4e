#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# valgrind memcheck on one short scenario: the window made as the program makes it, a full
# size-4 run with text messages on, a close, the window destroyed.
#   bench/reliability/memcheck-short.sh BUILD_DIR [LOG_DIR]
# One log per process goes to LOG_DIR (default: a new temporary folder); the summary of each
# is printed.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: memcheck-short.sh BUILD_DIR [LOG_DIR]}
logs=${2:-$(mktemp -d)}
mkdir -p "$logs"
program=$build/bench/reliability/long-run
[ -x "$program" ] || { echo "memcheck-short.sh: no $program (build the long-run target)" >&2; exit 2; }
"$root/tests/support/xvfb-run-test" --tray -- \
    valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect \
    --num-callers=40 --log-file="$logs/memcheck.%p.log" "$program" --size 4
rc=$?
for log in "$logs"/memcheck.*.log; do
    echo "== $log"
    grep -E "Command:|Parent PID:|definitely lost:|indirectly lost:|possibly lost:|ERROR SUMMARY" "$log"
done
exit $rc
