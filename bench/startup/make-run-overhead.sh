#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# What `make run` adds to the program's own start when nothing is missing and nothing changed:
# `make run` and the program it starts, timed alternately, without a display (the program
# writes its one no-display line and ends, so the difference is make run's own time).
#   bench/startup/make-run-overhead.sh [ROUNDS] [CHECKOUT...]
# Each checkout must have had `make run` once (so its build is there). Default: this checkout.
set -euo pipefail
rounds=${1:-11}
shift || true
[ $# -gt 0 ] || set -- "$(cd "$(dirname "$0")/../.." && pwd)"
program_of() {
  if [ -x "$1/build/program/app/varnholt" ]; then echo "$1/build/program/app/varnholt"; else echo "$1/build/release/app/varnholt"; fi
}
seconds() { local t0 t1; t0=$EPOCHREALTIME; "$@" >/dev/null 2>&1 || true; t1=$EPOCHREALTIME; awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }'; }
declare -A runs alone
for ((i = 0; i < rounds; i++)); do
  for checkout in "$@"; do
    runs[$checkout]+="$(env -u DISPLAY -u WAYLAND_DISPLAY bash -c "cd '$checkout' && $(declare -f seconds); seconds make run") "
    alone[$checkout]+="$(env -u DISPLAY -u WAYLAND_DISPLAY bash -c "$(declare -f seconds); seconds '$(program_of "$checkout")'") "
  done
done
summary() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { printf "min %.3f  median %.3f  max %.3f s", v[1], v[int((NR + 1) / 2)], v[NR] }'; }
for checkout in "$@"; do
  echo "$checkout ($(git -C "$checkout" log -1 --format=%h)), $rounds rounds:"
  echo "  make run       $(summary <<<"${runs[$checkout]}")"
  echo "  program alone  $(summary <<<"${alone[$checkout]}")"
done
