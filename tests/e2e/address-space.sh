#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# The program in 300 MB of address space (ulimit -v 300000), one case a call:
#   run        it starts and plays a whole run: no thread it starts, its own or Qt's, reserves
#              more than it needs. A size-8 run without animation draws its 92 solutions; the
#              board then shows the last one.
#   error-box  the memory runs out inside a handler (the test-only build's Ctrl+Alt+Shift+F10
#              takes all that is left and fails as an allocation does): the error box still
#              comes, "std::bad_alloc.", its line goes to standard error, and after its OK the
#              program, which has no memory to go on with, ends with exit code 3. The limit
#              itself does not count: whatever it is, the memory is used up to the last bytes.
# Skipped in a build with AddressSanitizer, which reserves terabytes for its shadow memory.
source "$(dirname "$0")/lib.sh"

case_name=${E2E_ARGS[0]:-run}

# grep reads from a process substitution: under pipefail, grep -q ending the pipe early would
# fail it with the writer's broken pipe.
if grep -q libasan < <(ldd "$E2E_PROGRAM" 2>/dev/null); then
    e2e_log "skipped: the AddressSanitizer build reserves terabytes of address space for its shadow memory"
    exit 77
fi

limit_kb=300000
e2e_reserved() { awk '/^VmSize:|^VmRSS:/ {printf "%s %s kB  ", $1, $2}' "/proc/$E2E_PID/status"; }

case "$case_name" in
run)
    e2e_start_program bash -c "ulimit -v $limit_kb && exec \"\$0\"" "$E2E_PROGRAM"
    e2e_log "started with ulimit -v $limit_kb: $(e2e_reserved)"
    e2e_activate || e2e_fail "could not give the window the focus"

    # "Animate the queen placements" off: only the solutions are drawn.
    e2e_click 16 121
    e2e_click "${E2E_PLAY[@]}"
    # The last of the 92 solutions the search finds, queens in columns 8 4 1 3 6 2 7 5.
    last=$'.......Q\n...Q....\nQ.......\n..Q.....\n.....Q..\n.Q......\n......Q.\n....Q...'
    e2e_last_solution_shown() {
        e2e_geometry "$E2E_WIN" && e2e_shot "$E2E_TMP/board.png" &&
            board=$(e2e_read_board "$E2E_TMP/board.png" 8) && [ "$board" = "$last" ]
    }
    e2e_until 60 e2e_last_solution_shown ||
        e2e_fail "the run did not end on its last solution; the board shows:"$'\n'"${board:-nothing}"
    e2e_alive "$E2E_PID" || e2e_fail "the program ended during the run"
    e2e_log "the run drew its last solution; $(e2e_reserved)"

    e2e_close_and_expect_exit
    ;;
error-box)
    [ -x "$E2E_TESTHOOKS" ] || e2e_fail "no test-only build given (--testhooks)"
    program_name=$(basename "$E2E_TESTHOOKS")
    e2e_start_program bash -c "ulimit -v $limit_kb && exec \"\$0\"" "$E2E_TESTHOOKS"
    e2e_activate || e2e_fail "could not give the window the focus"
    xdotool key ctrl+alt+shift+F10
    box=$(e2e_wait_window "$E2E_PID" "$program_name" DIALOG 20) ||
        e2e_fail "no error box appeared when the memory ran out (alive: $(e2e_alive "$E2E_PID" && echo yes || echo no))"
    e2e_log "the box is up; $(e2e_reserved)"
    e2e_box_reads "$box" "std::bad_alloc." "$program_name" ||
        e2e_fail "the error box does not read \"std::bad_alloc.\""
    [ "$(e2e_error_lines "$program_name")" = "$program_name: std::bad_alloc." ] ||
        e2e_fail "standard error does not carry the box's line once: $(e2e_error_lines "$program_name")"
    e2e_activate "$box" || e2e_fail "could not give the error box the focus"
    e2e_key Return
    e2e_wait_exit "$E2E_PID"
    [ "$E2E_RC" = 3 ] || e2e_fail "exit code $E2E_RC after the box's OK, expected 3"
    [ "$(e2e_error_lines "$program_name")" = "$program_name: std::bad_alloc." ] ||
        e2e_fail "more lines after the box: $(e2e_error_lines "$program_name")"
    e2e_log "ended with exit code 3 after the box's OK"
    ;;
*)
    e2e_fail "unknown case \"$case_name\""
    ;;
esac
e2e_log "passed"
