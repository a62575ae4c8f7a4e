#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# How long Orca takes to answer a key while a run plays, at each speed: run it inside
# tests/support/xvfb-run-test --tray --wm --, from the repository root:
#   bench/a11y/reply-bench.sh --program PROGRAM --pictures resources/pictures --wm \
#       [--speeds "100 50 0"] [--keys N] [--bound SECONDS]
# For each speed it starts the program with Orca (tests/e2e/a11y-lib.sh: a session bus, the
# accessibility bus, speech-dispatcher with its dummy output, Orca with braille off), plays a
# size-12 run at that speed, and presses Tab N times (default 8), each after Orca has answered
# the one before (a Tab not answered within SECONDS, default 90, ends that speed). Orca's answer to a Tab is the first thing it speaks about the control the focus
# moved to; the time counts from Orca's handling of the key press, read from its debug output
# (orca-replies.py). Prints one line a speed: the replies in milliseconds, their median and
# their maximum.
source "$(dirname "$0")/../../tests/e2e/lib.sh"
source "$(dirname "$0")/../../tests/e2e/a11y-lib.sh"

speeds="100 50 0" keys=8 bound=90
set -- "${E2E_ARGS[@]}"
while [ $# -gt 0 ]; do
    case "$1" in
    --speeds) speeds=$2; shift 2 ;;
    --keys) keys=$2; shift 2 ;;
    --bound) bound=$2; shift 2 ;;
    *) e2e_fail "unknown argument $1" ;;
    esac
done
replies="$(dirname "$0")/orca-replies.py"

a11y_start_buses
a11y_start_orca
bench_answers() { [ "$(/usr/bin/python3 "$replies" "$ORCA_LOG" | grep -vc none)" -ge "$1" ]; }
# Orca has caught up with what it was sent: its output has not grown for half a second. Fifty
# presses of Right (speed 50) take Orca a second or more to go through on a loaded machine; a
# Tab pressed before it has would be answered before Orca handles the press, and so be missed.
bench_quiet() {
    local before
    before=$(stat -c %s "$ORCA_LOG")
    sleep 0.5
    [ "$(stat -c %s "$ORCA_LOG")" = "$before" ]
}
for speed in $speeds; do
    e2e_start_program "$E2E_PROGRAM"
    e2e_activate || e2e_fail "could not give the window the focus"
    e2e_click "${E2E_SIZE_EDIT[@]}"
    e2e_key Up Up Up Up
    e2e_set_speed "$speed"
    e2e_until 30 bench_quiet || e2e_fail "Orca did not go quiet after the speed was set"
    e2e_key x
    sleep 1
    # Orca's answers so far (the focus moved to the speed bar) are not counted.
    before=$(/usr/bin/python3 "$replies" "$ORCA_LOG" | grep -vc none)
    answered=0 late=""
    for ((i = 1; i <= keys; i++)); do
        e2e_key Tab
        if ! e2e_until "$bound" bench_answers $((before + i)); then
            late=" (Tab $i not answered within $bound s; the rest left out)"
            break
        fi
        answered=$i
        sleep 0.3
    done
    e2e_key v
    mapfile -t ms < <(/usr/bin/python3 "$replies" "$ORCA_LOG" | grep -v none | tail -n +$((before + 1)) |
        head -n "$answered" | awk '{ print $1 }')
    sorted=$(printf '%s\n' "${ms[@]}" | sort -n)
    median=$(awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }' <<<"$sorted")
    echo "speed $speed: replies ${ms[*]} ms; median $median, max $(tail -n1 <<<"$sorted")$late"
    e2e_close_and_expect_exit >/dev/null
done
