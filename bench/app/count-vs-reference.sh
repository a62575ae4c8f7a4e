#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# The main window's count run against the least drawing plain Qt allows for it, sizes 10 and 12:
# runs reference_count's BM_CountRun and app_bench's BM_CountRun of one or more builds in turn,
# in rounds, each size apart, in the one X server this runs in (run it inside tests/support/xvfb-run-test --tray
# --, pinned with taskset), and prints each run's time (the median of five repetitions) and
# its ratio to the reference run just before it:
#   bench/app/count-vs-reference.sh [--rounds N] REFERENCE APP_BENCH... [ARG...]
# REFERENCE is a reference_count program, each APP_BENCH an app_bench program (e.g. an older
# commit's, built with this tree's bench/app); ARGs (beginning with --) go to all of them.
set -uo pipefail
rounds=5
if [ "${1:-}" = --rounds ]; then rounds=$2; shift 2; fi
if [ $# -lt 2 ]; then
    echo "usage: $0 [--rounds N] REFERENCE APP_BENCH... [ARG...]" >&2
    exit 2
fi
reference=$1; shift
benches=()
while [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; do benches+=("$1"); shift; done
for program in "$reference" "${benches[@]}"; do
    [ -x "$program" ] || { echo "$0: $program is not a program" >&2; exit 2; }
done

# One program's BM_CountRun of one size, the median of five repetitions (a burst of load on the
# machine moves one of them, not the median): "ms us_per_solution".
count_run() {
    "$1" --benchmark_filter="BM_CountRun/size:$2/" --benchmark_min_time=0.5 \
        --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        --benchmark_format=csv "${@:3}" 2>/dev/null |
        awk -F, '
            /^name,/ { for (i = 1; i <= NF; ++i) col[$i] = i; next }
            /BM_CountRun.*_median/ { printf "%.1f %.1f\n", $col["real_time"], $col["\"us_per_solution\""] }'
}

# Each size in turn, and for each size the reference and then each build, so that the runs a
# ratio compares follow one another within seconds.
printf '%-6s %-5s %-40s %10s %12s %8s\n' round size program ms us/solution ratio
for ((round = 1; round <= rounds; ++round)); do
    for size in 10 12; do
        read -r refms us < <(count_run "$reference" "$size" "$@")
        printf '%-6s %-5s %-40s %10s %12s %8s\n' "$round" "$size" reference "$refms" "$us" 1.00
        for bench in "${benches[@]}"; do
            read -r ms us < <(count_run "$bench" "$size" "$@")
            ratio=$(awk -v a="$ms" -v b="$refms" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
            printf '%-6s %-5s %-40s %10s %12s %8s\n' "$round" "$size" "$bench" "$ms" "$us" "$ratio"
        done
    done
done
