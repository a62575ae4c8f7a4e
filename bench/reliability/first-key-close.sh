#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# How often the window manager's close (Alt+F4) is lost when it is the first key of the
# tests' X server, with the runner as it is and with the runner without its first key and
# -noreset, side by side, under a processor load.
#   first-key-close.sh BUILD [ROUNDS] [PARALLEL] [BUSY]
# BUILD is a build directory (build/release); each round starts PARALLEL programs under each
# runner at once, each in an X server of its own with openbox (its debug output kept) and
# trayer, presses Alt+F4 as soon as the window is up and active, and waits 10 s for the end.
# BUSY busy loops run meanwhile. Prints, for each runner, the closes lost and the rounds in which
# openbox reloaded its key bindings ("Keyboard map changed").
set -uo pipefail
build=$(realpath "${1:?usage: first-key-close.sh BUILD [ROUNDS] [PARALLEL] [BUSY]}")
rounds=${2:-12} parallel=${3:-8} busy=${4:-10}
out=$(mktemp -d)
trap 'kill "${loops[@]}" 2>/dev/null; rm -rf "$out"' EXIT

# The two runners, each with openbox's debug output kept in $OUT.ob.
sed 's|openbox --sm-disable >/dev/null 2>&1 &|openbox --debug --sm-disable >"$OUT.ob" 2>\&1 \&|' \
  "$build/tests/support/xvfb-run-test" >"$out/now"
sed -e '/^if ! xdotool key shift/,/^fi$/d' -e 's/ -noreset//' "$out/now" >"$out/without"
chmod +x "$out/now" "$out/without"
grep -q "xdotool key shift" "$out/without" && { echo "could not take the first key out" >&2; exit 2; }

one() {
  OUT=$3 "$1" --tray --wm -- bash -c '
    "$0" >/dev/null 2>&1 &
    pid=$!
    wid=$(timeout 30 xdotool search --sync --onlyvisible --name "^Varnholt$" | head -n1)
    xdotool windowactivate --sync "$wid" >/dev/null 2>&1
    xdotool key --clearmodifiers alt+F4
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || exit 0; sleep 0.1; done
    kill "$pid"; exit 1' "$2"
  echo $? >"$3.rc"
}

loops=()
for _ in $(seq 1 "$busy"); do (while :; do :; done) & loops+=($!); done
for round in $(seq 1 "$rounds"); do
  closes=()
  for j in $(seq 1 "$parallel"); do
    one "$out/without" "$build/app/varnholt" "$out/without-$round-$j" & closes+=($!)
    one "$out/now" "$build/app/varnholt" "$out/now-$round-$j" & closes+=($!)
  done
  wait "${closes[@]}"
done
for runner in without now; do
  total=$(ls "$out"/$runner-*.rc | wc -l)
  lost=$(grep -lvx 0 "$out"/$runner-*.rc | wc -l)
  reloads=$(grep -l "Keyboard map changed" "$out"/$runner-*.ob 2>/dev/null | wc -l)
  echo "$runner: closes lost $lost of $total; openbox reloaded its key bindings in $reloads"
done
