#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# What a screen reader's accessibility bus costs a count run (animation and text off, speed
# 100), for one Google Benchmark program of the window (a11y_count_bench, or app_bench with
# --filter 'BM_CountRun/size:12/'); run inside tests/support/xvfb-run-test --tray --, from the
# repository root:
#   bench/a11y/count-run-bench.sh [--filter REGEX] [--min-time SECONDS] BENCH
# bench/support/compare BASELINE NEW reader-bus ROUNDS runs it for two builds in turn.
#
# It starts a session bus, the accessibility bus and the AT-SPI registry as the e2e tests do
# (tests/e2e/a11y-lib.sh), and a listener registered on every object: event
# (event-listener.py), as Orca is. Then it runs the count runs (default
# 'BM_CountRun/size:(10|12)/') twice: once with the bus's IsEnabled and ScreenReaderEnabled
# cleared (reader off), once with both set, so that Qt turns its accessibility bridge on
# (reader on). Prints each count run's time and the events the listener received during it;
# the events by kind go to the log named at the end.
here=$(cd "$(dirname "$0")" && pwd)
filter='BM_CountRun/size:(10|12)/' min_time=0.5
while [ $# -gt 1 ]; do
    case "$1" in
    --filter) filter=$2; shift 2 ;;
    --min-time) min_time=$2; shift 2 ;;
    *) break ;;
    esac
done
if [ $# -ne 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 [--filter REGEX] [--min-time SECONDS] BENCH" >&2
    exit 2
fi
bench=$1
source "$here/../../tests/e2e/lib.sh" --program "$bench" --name count-run-bench
source "$here/../../tests/e2e/a11y-lib.sh"

log=${COUNT_RUN_LOG:-$PWD/count-run-bench.log}
: >"$log"

a11y_start_buses
counts="$E2E_TMP/counts"
/usr/bin/python3 "$here/event-listener.py" "$counts" >"$E2E_TMP/listener.out" 2>&1 &
listener=$!
E2E_PIDS+=("$listener")
e2e_until 30 grep -q READY "$E2E_TMP/listener.out" ||
    e2e_fail "the listener did not start: $(cat "$E2E_TMP/listener.out")"

# The screen reader's switches on the session bus, which Qt reads when a program starts.
reader() {
    local property
    for property in IsEnabled ScreenReaderEnabled; do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
            org.freedesktop.DBus.Properties.Set string:org.a11y.Status "string:$property" \
            "variant:boolean:$1" >/dev/null || e2e_fail "could not set $property"
    done
}

# The listener's counts so far, once they stand still (events still on their way have come).
total() { awk '{ n += $1 } END { print n + 0 }' "$counts" 2>/dev/null; }
snapshot() {
    local before after
    kill -USR1 "$listener"
    sleep 0.3
    after=$(total)
    while :; do
        before=$after
        kill -USR1 "$listener"
        sleep 0.5
        after=$(total)
        [ "$after" = "$before" ] && break
    done
    cp "$counts" "$1"
}

run_one() {
    local mode=$1 line
    if [ "$mode" = on ]; then reader true; else reader false; fi
    snapshot "$E2E_TMP/before"
    local -x VARNHOLT_BENCH_ACCESSIBLE=0
    [ "$mode" = on ] && VARNHOLT_BENCH_ACCESSIBLE=1
    "$bench" --benchmark_filter="$filter" --benchmark_min_time="$min_time" \
        >"$E2E_TMP/bench.out" 2>"$E2E_TMP/bench.err" ||
        e2e_fail "$bench failed: $(tail -n 5 "$E2E_TMP/bench.err")"
    snapshot "$E2E_TMP/after"
    # The events of this run, by kind and source.
    local events
    events=$(awk 'FILENAME == ARGV[1] { was[$2 " " $3] = $1; next } { d = $1 - was[$2 " " $3]; if (d) print d, $2, $3 }' \
        "$E2E_TMP/before" "$E2E_TMP/after" | sort -rn)
    {
        echo "== reader $mode: $bench"
        cat "$E2E_TMP/bench.out"
        echo "events received:"
        echo "${events:-none}"
    } >>"$log"
    local received
    received=$(awk '{ n += $1 } END { print n + 0 }' <<<"$events")
    while read -r line; do
        # name time unit cpu unit iterations counters...
        read -r name time unit _ _ iterations _ <<<"$line"
        echo "reader $mode: $bench $name $time $unit ($iterations runs; $received events received)"
    done < <(grep '^BM_' "$E2E_TMP/bench.out" | tr -s ' ')
}

run_one off
run_one on
{ echo "== the listener's output"; cat "$E2E_TMP/listener.out"; } >>"$log"
echo "events by kind: $log"
