#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# Start-up and shutdown figures of the real program, in an X server with a notification area
# and a window manager (run it inside tests/support/xvfb-run-test --tray --wm):
#  - start-up: from the exec to the main window mapped, and to its board's first square
#    drawn on the screen (startup-probe);
#  - resident memory (VmRSS) and address space (VmSize) of the idle program, a second after
#    its board appeared;
#  - the time from a close request (Alt+F4 through the window manager) to the end of the
#    process, during a 10 x 10 run with the speed bar at 0, 50 and 100, and while paused;
#    and with no run, which is what the close costs by itself (xdotool, the window manager,
#    the program's teardown).
#  - the same start-up and resident memory of a Qt hello world (--hello PATH, HelloWorld.cpp), its
#    starts alternated with the program's, so that both see the same load.
# Arguments: those of tests/e2e/lib.sh, plus --probe PATH, --hello PATH, --starts N, --closes N.
source "$(dirname "$0")/../../tests/e2e/lib.sh"

probe="" hello="" starts=11 closes=7
set -- "${E2E_ARGS[@]}"
while [ $# -gt 0 ]; do
    case "$1" in
    --probe) probe=$2; shift 2 ;;
    --hello) hello=$2; shift 2 ;;
    --starts) starts=$2; shift 2 ;;
    --closes) closes=$2; shift 2 ;;
    *) e2e_fail "unknown argument $1" ;;
    esac
done
[ -x "$probe" ] || e2e_fail "no start-up probe given (--probe)"
[ -x "$hello" ] || e2e_fail "no hello world given (--hello)"

# "median min max" of the numbers on standard input.
stats() { sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%s %s %s\n", m, v[1], v[NR] }'; }

e2e_gone() { ! e2e_alive "$1"; }

# One start of the hello world: its figures go to the hello_* lists.
hello_mapped_ms=() hello_painted_ms=() hello_rss_kb=()
start_hello() {
    local mapped painted pid
    read -r mapped painted pid < <(STARTUP_HELLO_PICTURE="$E2E_PICTURES/imgWhiteSquare.bmp" \
        "$probe" "$hello" Hello "$E2E_PICTURES/imgWhiteSquare.bmp" 0 0)
    [ "${painted:--1}" -ge 0 ] || { kill "$pid" 2>/dev/null; e2e_fail "the hello world did not appear"; }
    E2E_PIDS+=("$pid")
    hello_mapped_ms+=("$mapped") hello_painted_ms+=("$painted")
    sleep 1
    hello_rss_kb+=("$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")")
    kill "$pid"
    e2e_until 10 e2e_gone "$pid" || e2e_fail "the hello world did not end"
}

mapped_ms=() painted_ms=() rss_kb=() size_kb=()
for ((i = 0; i < starts; i++)); do
    start_hello
    read -r mapped painted pid < <("$probe" "$E2E_PROGRAM" "$E2E_TITLE" \
        "$E2E_PICTURES/imgWhiteSquare.bmp" "$E2E_BOARD_X" "$E2E_BOARD_Y")
    [ "${painted:--1}" -ge 0 ] || { kill "$pid" 2>/dev/null; e2e_fail "the board did not appear"; }
    E2E_PIDS+=("$pid")
    mapped_ms+=("$mapped") painted_ms+=("$painted")
    sleep 1
    rss_kb+=("$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")")
    size_kb+=("$(awk '/^VmSize:/ {print $2}' "/proc/$pid/status")")
    E2E_PID=$pid
    E2E_WIN=$(e2e_wait_window "$pid" "$E2E_TITLE" NORMAL 10) || e2e_fail "no main window"
    e2e_close
    e2e_until 10 e2e_gone "$pid" || e2e_fail "the program did not end after the close"
done

declare -A close_ms
for speed in idle 0 50 100 paused; do
    for ((i = 0; i < closes; i++)); do
        e2e_start_program "$E2E_PROGRAM"
        e2e_activate || e2e_fail "could not give the window the focus"
        if [ "$speed" = idle ]; then
            sleep 0.5
            e2e_close
            e2e_wait_exit "$E2E_PID"
            [ "$E2E_RC" = 0 ] || e2e_fail "exit code $E2E_RC"
            close_ms[$speed]+="$E2E_EXIT_MS "
            continue
        fi
        e2e_click "${E2E_SIZE_UP[@]}"
        e2e_click "${E2E_SIZE_UP[@]}"
        e2e_until 10 e2e_board_is 10 || e2e_fail "no 10 x 10 board"
        e2e_set_speed "${speed/paused/100}"
        e2e_click "${E2E_PLAY[@]}"
        e2e_until 10 e2e_board_changed_from 10 "$(e2e_empty_board 10)" || e2e_fail "the run drew nothing"
        if [ "$speed" = paused ]; then
            e2e_click "${E2E_PAUSE[@]}"
        fi
        # Somewhere within a step, not at its start.
        sleep "0.$((RANDOM % 5 + 2))$((RANDOM % 10))"
        e2e_close
        e2e_wait_exit "$E2E_PID"
        [ "$E2E_RC" = 0 ] || e2e_fail "exit code $E2E_RC"
        close_ms[$speed]+="$E2E_EXIT_MS "
    done
done

echo "start-up, $starts starts (median min max, ms):"
echo "  exec to window mapped:        $(printf '%s\n' "${mapped_ms[@]}" | stats)"
echo "  exec to board on the screen:  $(printf '%s\n' "${painted_ms[@]}" | stats)"
echo "resident memory at idle (median min max, kB): $(printf '%s\n' "${rss_kb[@]}" | stats)"
echo "address space at idle (median min max, kB): $(printf '%s\n' "${size_kb[@]}" | stats)"
echo "hello world, $starts starts alternated with the program's (median min max):"
echo "  exec to window mapped (ms):   $(printf '%s\n' "${hello_mapped_ms[@]}" | stats)"
echo "  exec to picture on the screen (ms): $(printf '%s\n' "${hello_painted_ms[@]}" | stats)"
echo "  resident memory at idle (kB): $(printf '%s\n' "${hello_rss_kb[@]}" | stats)"
echo "close request to process exit, $closes closes each (runs of size 10) (median min max, ms):"
for speed in idle 0 50 100 paused; do
    label="speed bar at $speed:"
    [ "$speed" = paused ] && label="paused:"
    [ "$speed" = idle ] && label="no run:"
    printf '  %-20s %s\n' "$label" "$(tr ' ' '\n' <<<"${close_ms[$speed]}" | grep . | stats)"
done
