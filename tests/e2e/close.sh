#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# Closing the window through the window manager (Alt+F4: WM_DELETE_WINDOW), one case a call:
#   idle         no run
#   playing      a size-8 run with the speed bar at 0 (100 ms a step)
#   paused       that run paused with the Pause button
#   single-step  a run in single-step mode, waiting for Play after its first steps
#   nested       Stop and Play clicked in one pass while the slow run plays, so that a second
#                run starts inside the first (the test-only build tells the depth)
# Each time the program ends with exit code 0 within E2E_EXIT_BOUND seconds. And the closes
# that come with something else:
#   then-play.STATE   (idle, playing, paused) the close and then a Play, read in one pass:
#                the X key, then a click on Play, each in a program of its own. The close
#                wins: no run starts or goes on, and the program ends
#   closed-streams  started with standard input, output or error closed and Qt's debug
#                output on: the window comes, and the close ends the program
#   after-pause  rounds of Play and Pause clicked and Alt+F4 pressed right after, no key
#                before the first close: every close ends the program
source "$(dirname "$0")/lib.sh"

case_name=${E2E_ARGS[0]:-}
program=$E2E_PROGRAM
if [ "$case_name" = nested ]; then
    [ -x "$E2E_TESTHOOKS" ] || e2e_fail "no test-only build given (--testhooks)"
    program=$E2E_TESTHOOKS
    export VARNHOLT_TESTHOOKS_LOG="$E2E_TMP/hooks.log"
    : >"$VARNHOLT_TESTHOOKS_LOG"
fi

e2e_start_slow_run() {
    e2e_set_speed 0
    e2e_click "${E2E_PLAY[@]}"
    e2e_until 10 e2e_board_changed_from 8 "$(e2e_empty_board 8)" ||
        e2e_fail "the run drew nothing on the board"
    e2e_board_still_for 0.5 && e2e_fail "the run does not go on drawing"
}

# The number of searches on the stack, as the test-only build reports it.
# Each press of the key adds one line; a press that went nowhere (the focus not yet back on the
# window in a loaded machine) is sent again, and the last line read.
e2e_run_depth() {
    local before try
    before=$(wc -l <"$VARNHOLT_TESTHOOKS_LOG")
    for try in 1 2 3; do
        e2e_activate || e2e_log "depth probe, try $try: the window did not take the focus in 5 s" >&2
        xdotool key ctrl+alt+shift+F11
        if e2e_until 3 bash -c "[ \$(wc -l <'$VARNHOLT_TESTHOOKS_LOG') -gt $before ]"; then
            tail -n1 "$VARNHOLT_TESTHOOKS_LOG" | sed -n 's/^depth=//p'
            return 0
        fi
        e2e_log "depth probe, try $try: no answer in 3 s" >&2
    done
    e2e_fail "the test-only build did not answer the depth probe"
}

# Brings the started program into a run state: idle, playing or paused.
e2e_enter_state() {
    case $1 in
    idle) ;;
    playing)
        e2e_start_slow_run
        ;;
    paused)
        e2e_start_slow_run
        e2e_click "${E2E_PAUSE[@]}"
        sleep 0.3
        e2e_board_still_for 1 || e2e_fail "the run goes on after Pause"
        ;;
    *) e2e_fail "no such state: $1" ;;
    esac
}

# Waits for the program to end after a close that the test sent itself.
e2e_expect_exit_after() {
    e2e_wait_exit "$E2E_PID"
    [ "$E2E_RC" = 0 ] || e2e_fail "$1: exit code $E2E_RC after the close, expected 0"
    e2e_log "$1: ended with exit code 0, $E2E_EXIT_MS ms after the close request"
}

case $case_name in
idle | playing | paused)
    e2e_start_program "$program"
    e2e_activate || e2e_fail "could not give the window the focus"
    e2e_enter_state "$case_name"
    ;;
single-step)
    e2e_start_program "$program"
    e2e_activate || e2e_fail "could not give the window the focus"
    e2e_click "${E2E_CHK_SINGLE_STEP[@]}"
    e2e_click "${E2E_PLAY[@]}"
    e2e_until 10 e2e_board_changed_from 8 "$(e2e_empty_board 8)" ||
        e2e_fail "the single-step run drew nothing on the board"
    e2e_board_still_for 1 || e2e_fail "the single-step run does not wait after its first step"
    cp "$E2E_TMP/still-b.png" "$E2E_TMP/step-1.png"
    e2e_click "${E2E_PLAY[@]}"
    e2e_until 10 e2e_board_changed_from 8 "$E2E_TMP/step-1.png" ||
        e2e_fail "Play in single-step mode did not let the next step through"
    e2e_board_still_for 1 || e2e_fail "the single-step run does not wait after the next step"
    ;;
nested)
    e2e_start_program "$program"
    e2e_activate || e2e_fail "could not give the window the focus"
    e2e_start_slow_run
    [ "$(e2e_run_depth)" = 1 ] || e2e_fail "one run should be on the stack"
    # Both clicks reach the program within a few milliseconds, during one 100 ms step delay,
    # and are handled in the same pass; should a pass fall between them, the first run ends
    # and the try is repeated. (xdotool's own click waits long enough between the two for a
    # pass to fall between them most of the time.)
    depth=1
    for _ in 1 2 3 4 5; do
        xdotool mousemove --window "$E2E_WIN" "${E2E_STOP[@]}" mousedown 1 sleep 0.01 mouseup 1 \
            mousemove --window "$E2E_WIN" "${E2E_PLAY[@]}" mousedown 1 sleep 0.01 mouseup 1
        sleep 0.3
        depth=$(e2e_run_depth)
        [ "$depth" = 2 ] && break
    done
    [ "$depth" = 2 ] || e2e_fail "Stop and Play in one pass did not start a nested run (depth $depth; log: $(tr "\n" " " <"$VARNHOLT_TESTHOOKS_LOG"))"
    e2e_board_still_for 0.5 && e2e_fail "the nested run does not go on drawing"
    ;;
then-play.*)
    state=${case_name#then-play.}
    # With the speed bar at 0 a run that a Play started after the close would keep the
    # window for minutes.
    for play in "key x" "click ${E2E_PLAY[*]}"; do
        e2e_start_program "$program"
        e2e_activate || e2e_fail "could not give the window the focus"
        e2e_set_speed 0
        e2e_enter_state "$state"
        e2e_activate
        # shellcheck disable=SC2086 # the action and its arguments
        e2e_burst close $play
        e2e_expect_exit_after "$state, close then ${play%% *}"
    done
    e2e_log "passed"
    exit 0
    ;;
after-pause)
    # The first round's Alt+F4 is the first key this test sends. Were it the first the X
    # server ever got, the server would announce a new keyboard map with it, and the window
    # manager would take its key bindings down and up again under it (xvfb-run-test).
    for round in 1 2 3 4 5 6 7 8; do
        e2e_start_program "$program"
        e2e_activate || e2e_fail "could not give the window the focus"
        e2e_click "${E2E_PLAY[@]}"
        e2e_until 10 e2e_board_changed_from 8 "$(e2e_empty_board 8)" ||
            e2e_fail "round $round: the run drew nothing on the board"
        e2e_click "${E2E_PAUSE[@]}"
        e2e_close
        e2e_expect_exit_after "round $round, close after Pause"
    done
    e2e_log "passed"
    exit 0
    ;;
closed-streams)
    # Qt's debug output goes to standard error, whatever that descriptor has become.
    export QT_LOGGING_RULES="*.debug=true"
    for closed in "2>&-" ">&- 2>&-" "<&- >&- 2>&-" ">&-" "2>&-" ">&- 2>&-"; do
        eval "\"\$program\" >/dev/null 2>/dev/null $closed &"
        E2E_PID=$!
        E2E_PIDS+=("$E2E_PID")
        E2E_WIN=$(e2e_wait_window "$E2E_PID" "$E2E_TITLE" NORMAL 20) ||
            e2e_fail "$closed: no main window appeared"
        e2e_close
        e2e_expect_exit_after "$closed"
    done
    e2e_log "passed"
    exit 0
    ;;
*) e2e_fail "no such case: $case_name" ;;
esac

e2e_close_and_expect_exit
if [ "$case_name" = nested ]; then
    grep -qx 'close depth=2' "$VARNHOLT_TESTHOOKS_LOG" ||
        e2e_fail "the close did not reach the program with both runs on the stack: $(tr '\n' ' ' <"$VARNHOLT_TESTHOOKS_LOG")"
fi
e2e_log "passed"
