#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# An exception raised inside a handler of the main window (the test-only build raises one on
# Ctrl+Alt+Shift+F12) is shown in the standard error box, "Injected fault.", titled with the
# program file's name, and written to standard error as one line under that name; Return
# dismisses it and the window goes on working: the size spinner
# rebuilds the board, a size-1 run shows its queen, and a close ends the program with exit
# code 0.
source "$(dirname "$0")/lib.sh"

[ -x "$E2E_TESTHOOKS" ] || e2e_fail "no test-only build given (--testhooks)"
e2e_start_program "$E2E_TESTHOOKS"
e2e_activate || e2e_fail "could not give the window the focus"
xdotool key ctrl+alt+shift+F12

program_name=$(basename "$E2E_TESTHOOKS")
box=$(e2e_wait_window "$E2E_PID" "$program_name" DIALOG 20) ||
    e2e_fail "no error box titled \"$program_name\" appeared after the fault"
e2e_box_reads "$box" "Injected fault." "$program_name" || e2e_fail "the error box does not read \"Injected fault.\""
[ "$(e2e_error_lines "$program_name")" = "$program_name: Injected fault." ] ||
    e2e_fail "standard error does not carry the box's line: $(e2e_error_lines "$program_name")"
e2e_activate "$box" || e2e_fail "could not give the error box the focus"
e2e_key Return
e2e_no_box() { [ -z "$(e2e_windows "$E2E_PID" "$program_name" DIALOG)" ]; }
e2e_until 10 e2e_no_box || e2e_fail "Return did not dismiss the error box"
e2e_alive "$E2E_PID" || e2e_fail "the program ended after the error box"
[ -n "$(e2e_windows "$E2E_PID" "$E2E_TITLE" NORMAL)" ] || e2e_fail "the main window went away"
e2e_log "the fault was shown and dismissed"

e2e_activate || e2e_fail "could not give the window the focus"
e2e_click "${E2E_SIZE_EDIT[@]}"
xdotool key --repeat 7 --delay 30 Down
e2e_until 10 e2e_board_is 1 || e2e_fail "after the fault the size spinner does not rebuild the board"
e2e_click "${E2E_PLAY[@]}"
e2e_queen_at_origin() {
    e2e_geometry "$E2E_WIN" && e2e_shot "$E2E_TMP/one.png" &&
        e2e_square_is "$E2E_TMP/one.png" 0 0 "$E2E_PICTURES/imgQueenOnWhite2.bmp"
}
e2e_until 10 e2e_queen_at_origin || e2e_fail "after the fault a size-1 run does not show its queen"

e2e_close_and_expect_exit
e2e_log "passed"
