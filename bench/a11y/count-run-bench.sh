#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# What a screen reader's accessibility bus costs a count run (animation and text off, speed
# 100): run it inside tests/support/xvfb-run-test --tray --, from the repository root, pinned:
#   taskset -c CORES tests/support/xvfb-run-test --tray -- bench/a11y/count-run-bench.sh \
#       [--rounds N] [--filter REGEX] [--min-time SECONDS] BENCH...
# Each BENCH is a Google Benchmark program of the window (this tree's a11y_count_bench or
# app_bench, or an older commit's); --filter picks its count runs (default
# 'BM_CountRun/size:(10|12)/'; for app_bench 'BM_EventHandling/repaints_off:0/').
#
# It starts a session bus, the accessibility bus and the AT-SPI registry as the e2e tests do
# (tests/e2e/a11y-lib.sh), and a listener registered on every object: event
# (event-listener.py), as Orca is. Then, in each round and for each BENCH, it runs the count
# runs twice: once with the bus's IsEnabled and ScreenReaderEnabled set, so that Qt turns its
# accessibility bridge on (reader on), and once with both cleared (reader off), in turns that
# alternate from round to round. Prints each run's time and the events the listener received
# during it, then for each BENCH and count run the times and the ratio reader on / reader off,
# round by round, with their range. The event counts by kind are kept in the log named at the
# end.
here=$(cd "$(dirname "$0")" && pwd)
rounds=5 filter='BM_CountRun/size:(10|12)/' min_time=0.5
args=()
while [ $# -gt 0 ]; do
    case "$1" in
    --rounds) rounds=$2; shift 2 ;;
    --filter) filter=$2; shift 2 ;;
    --min-time) min_time=$2; shift 2 ;;
    *) args+=("$1"); shift ;;
    esac
done
if [ ${#args[@]} -lt 1 ]; then
    echo "usage: $0 [--rounds N] [--filter REGEX] [--min-time SECONDS] BENCH..." >&2
    exit 2
fi
benches=("${args[@]}")
for bench in "${benches[@]}"; do
    [ -x "$bench" ] || { echo "$0: not a program: $bench" >&2; exit 2; }
done
source "$here/../../tests/e2e/lib.sh" --program "${benches[0]}" --name count-run-bench
source "$here/../../tests/e2e/a11y-lib.sh"

log=${COUNT_RUN_LOG:-$PWD/count-run-bench.log}
: >"$log"
results="$E2E_TMP/results"
: >"$results"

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
    local round=$1 bench=$2 mode=$3 line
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
        echo "== round $round, reader $mode: $bench"
        cat "$E2E_TMP/bench.out"
        echo "events received:"
        echo "${events:-none}"
    } >>"$log"
    local received
    received=$(awk '{ n += $1 } END { print n + 0 }' <<<"$events")
    while read -r line; do
        # name time unit cpu unit iterations counters...
        read -r name time unit _ _ iterations _ <<<"$line"
        echo "round $round reader $mode: $bench $name $time $unit ($iterations runs; $received events received)"
        echo "$bench $name $round $mode $time $iterations" >>"$results"
    done < <(grep '^BM_' "$E2E_TMP/bench.out" | tr -s ' ')
}

for ((round = 1; round <= rounds; ++round)); do
    for bench in "${benches[@]}"; do
        if ((round % 2)); then order="off on"; else order="on off"; fi
        for mode in $order; do
            run_one "$round" "$bench" "$mode"
        done
    done
done

echo
echo "reader on / reader off, each round's pair (and their median):"
awk -v rounds="$rounds" '
    { key = $1 " " $2; t[key, $3, $4] = $5; if (!(key in seen)) { seen[key] = 1; keys[++k] = key } }
    END {
        for (i = 1; i <= k; i++) {
            key = keys[i]; line = ""; offs = ""; ons = ""; n = 0
            for (r = 1; r <= rounds; r++) {
                off = t[key, r, "off"]; on = t[key, r, "on"]
                if (off == "" || on == "") continue
                q[++n] = on / off
                line = line sprintf(" %.2f", on / off); offs = offs " " off; ons = ons " " on
            }
            # Sorted, for the range and the median.
            for (a = 2; a <= n; a++) for (b = a; b > 1 && q[b - 1] > q[b]; b--) { x = q[b]; q[b] = q[b - 1]; q[b - 1] = x }
            median = n % 2 ? q[(n + 1) / 2] : (q[n / 2] + q[n / 2 + 1]) / 2
            printf "%s\n  off:%s\n  on: %s\n  ratio:%s (%.2f to %.2f, median %.2f)\n", key, offs, ons, line, q[1], q[n], median
        }
    }' "$results"
{ echo "== the listener's output"; cat "$E2E_TMP/listener.out"; } >>"$log"
echo "events by kind: $log"
