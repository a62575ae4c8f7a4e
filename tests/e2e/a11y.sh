#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# What a screen reader finds in the window, read over the real accessibility bus (AT-SPI):
# every control named (the table in a11y.py, with the version panel showing what --version
# prints), the speed bar's value as it moves, the splitter bar's press action, and the board
# as one picture whose description says where its queens stand. That description is written when a board is built and when a run pauses, ends or
# stops, and compared with the board on the screen each time; while a run plays, it stays.
#
# The test starts its own D-Bus session, the AT-SPI bus launcher (which starts the
# accessibility bus) and the AT-SPI registry, and the program with Qt's accessibility on.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/a11y-lib.sh"

# Debian's own Python, which has pyatspi (python3-pyatspi); a python3 found earlier on the
# PATH may not have it.
A11Y_PYTHON=/usr/bin/python3
"$A11Y_PYTHON" -c 'import pyatspi' 2>/dev/null || e2e_fail "needs python3-pyatspi"

# a11y.py on the program; what it printed last is in A11Y_SAID.
a11y() {
    A11Y_SAID=$("$A11Y_PYTHON" "$(dirname "$0")/a11y.py" "$E2E_PID" "$@" 2>>"$E2E_TMP/a11y.log")
}

# The version panel shows what --version prints.
version=$("$E2E_PROGRAM" --version) || e2e_fail "--version failed"
version=${version#varnholt }
a11y_tree_ok() { a11y tree "$version"; }
a11y_value_is() { a11y value SLIDER Speed && [ "$A11Y_SAID" = "$1" ]; }
a11y_description_is() { a11y describe IMAGE Board && [ "$A11Y_SAID" = "$1" ]; }
# The run-state panel, named by its text.
a11y_state_is() { a11y describe LABEL "$1" && [ "$A11Y_SAID" = "Run state" ]; }

# The description a board read from the screen (e2e_read_board, N lines of . and Q) must have.
a11y_board_text() {
    local rows r c queens=() n
    mapfile -t rows <<<"$1"
    n=${#rows[@]}
    for ((r = 0; r < n; r++)); do
        for ((c = 0; c < n; c++)); do
            [ "${rows[r]:c:1}" = Q ] && queens+=("row $((r + 1)) column $((c + 1))")
        done
    done
    local text="$n by $n board; "
    case ${#queens[@]} in
    0) text+="no queens." ;;
    1) text+="queen at ${queens[0]}." ;;
    *) text+="queens at $(printf '%s, ' "${queens[@]}")" && text="${text%, }." ;;
    esac
    echo "$text"
}

# Reads the N x N board on the screen into A11Y_BOARD and its description into A11Y_SCREEN.
a11y_read_screen() {
    e2e_geometry "$E2E_WIN" && e2e_shot "$E2E_TMP/screen.png" &&
        A11Y_BOARD=$(e2e_read_board "$E2E_TMP/screen.png" "$1") &&
        e2e_board_well_drawn "$A11Y_BOARD" && A11Y_SCREEN=$(a11y_board_text "$A11Y_BOARD")
}
# Whether the board's description tells what the screen shows.
a11y_describes_screen() { a11y_read_screen "$1" && a11y_description_is "$A11Y_SCREEN"; }
a11y_screen_has_queens() {
    a11y_read_screen "$1" && [ "$(e2e_board_queens "$A11Y_BOARD")" -ge "$2" ]
}

a11y_fail_description() {
    e2e_fail "$1: the board is described as \"$A11Y_SAID\", the screen shows"$'\n'"$A11Y_BOARD"
}

a11y_start_buses
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
e2e_start_program "$E2E_PROGRAM"
e2e_activate || e2e_fail "could not give the window the focus"

# The tree comes up over the bus some time after the window shows.
if ! e2e_until 60 a11y_tree_ok; then
    a11y tree "$version"
    e2e_fail "the accessibility tree is not as expected:"$'\n'"$A11Y_SAID"
fi
e2e_log "every control has its role and name, the board is one picture"

a11y_size_is() { a11y value SPIN_BUTTON "Board size" && [ "$A11Y_SAID" = "$1" ]; }
a11y_size_is "8 1 16" || e2e_fail "the board size reads \"$A11Y_SAID\", expected 8 of 1 to 16"
a11y_value_is "100 0 100" || e2e_fail "the speed bar reads \"$A11Y_SAID\", expected 100 of 0 to 100"
e2e_set_speed 40
e2e_until 20 a11y_value_is "40 0 100" ||
    e2e_fail "the speed bar set to 40 reads \"$A11Y_SAID\""
e2e_set_speed 100
e2e_until 20 a11y_value_is "100 0 100" ||
    e2e_fail "the speed bar set to 100 reads \"$A11Y_SAID\""
e2e_log "the speed bar's value follows the bar"

# The splitter bar's press action is the hot spot's click: the bar goes to the right end and
# back.
a11y x SEPARATOR "Splitter bar" || e2e_fail "cannot read where the splitter bar is: $A11Y_SAID"
bar_x=$A11Y_SAID
a11y_bar_beyond() { a11y x SEPARATOR "Splitter bar" && [ "$A11Y_SAID" -gt $((bar_x + 4 * E2E_SQUARE)) ]; }
a11y_bar_back() { a11y x SEPARATOR "Splitter bar" && [ "$A11Y_SAID" = "$bar_x" ]; }
a11y press SEPARATOR "Splitter bar" || e2e_fail "cannot press the splitter bar: $A11Y_SAID"
e2e_until 20 a11y_bar_beyond || e2e_fail "the pressed splitter bar stayed at $A11Y_SAID (was $bar_x)"
a11y press SEPARATOR "Splitter bar" || e2e_fail "cannot press the splitter bar again: $A11Y_SAID"
e2e_until 20 a11y_bar_back || e2e_fail "the splitter bar pressed again is at $A11Y_SAID, not $bar_x"
e2e_until 10 e2e_board_is 8 || e2e_fail "the board did not come back after the splitter bar"
e2e_log "the splitter bar's press action hides and shows the board"

# A new board of size 4.
e2e_click "${E2E_SIZE_EDIT[@]}"
e2e_key Down Down Down Down
e2e_until 20 a11y_description_is "4 by 4 board; no queens." ||
    e2e_fail "the new 4 x 4 board is described as \"$A11Y_SAID\""
a11y_size_is "4 1 16" || e2e_fail "the board size reads \"$A11Y_SAID\" after four steps down from 8"

# Paused on each of the two solutions, then played to the end.
e2e_click "${E2E_CHK_PAUSE_SOLUTION[@]}"
e2e_click "${E2E_PLAY[@]}"
first="4 by 4 board; queens at row 1 column 2, row 2 column 4, row 3 column 1, row 4 column 3."
e2e_until 30 a11y_description_is "$first" ||
    e2e_fail "paused on the first solution, the board is described as \"$A11Y_SAID\""
e2e_until 20 a11y_describes_screen 4 || a11y_fail_description "paused on the first solution"
a11y_state_is " Paused..." || e2e_fail "no run-state panel named \" Paused...\" ($A11Y_SAID)"
e2e_click "${E2E_PLAY[@]}"
second="4 by 4 board; queens at row 1 column 3, row 2 column 1, row 3 column 4, row 4 column 2."
e2e_until 30 a11y_description_is "$second" ||
    e2e_fail "paused on the second solution, the board is described as \"$A11Y_SAID\""
e2e_until 20 a11y_describes_screen 4 || a11y_fail_description "paused on the second solution"
e2e_click "${E2E_PLAY[@]}"
e2e_until 30 a11y_state_is " Ready." || e2e_fail "the size-4 run did not end ($A11Y_SAID)"
e2e_until 20 a11y_describes_screen 4 || a11y_fail_description "at the end of the run"
[ "$A11Y_SAID" != "$second" ] ||
    e2e_fail "the board at the end of the run is the second solution: nothing tells the end apart"
e2e_log "at the end of the run: $A11Y_SAID"

# A board of size 5, played slowly: the description stays while the run plays and tells the
# board that a stop leaves.
e2e_click "${E2E_CHK_PAUSE_SOLUTION[@]}"
e2e_click "${E2E_SIZE_EDIT[@]}"
e2e_key Up
e2e_until 20 a11y_description_is "5 by 5 board; no queens." ||
    e2e_fail "the new 5 x 5 board is described as \"$A11Y_SAID\""
e2e_set_speed 0
e2e_click "${E2E_PLAY[@]}"
e2e_until 30 a11y_screen_has_queens 5 2 || e2e_fail "the size-5 run drew no two queens"
a11y_description_is "5 by 5 board; no queens." ||
    e2e_fail "the description changed while the run played: \"$A11Y_SAID\""
a11y_state_is " Playing..." || e2e_fail "the size-5 run is not playing ($A11Y_SAID)"
# The run buttons' press actions, while the run waits out its steps: a press is a click.
a11y press PUSH_BUTTON Pause || e2e_fail "cannot press Pause: $A11Y_SAID"
e2e_until 20 a11y_state_is " Paused..." || e2e_fail "the pressed Pause did not pause the run ($A11Y_SAID)"
a11y press PUSH_BUTTON Play || e2e_fail "cannot press Play: $A11Y_SAID"
e2e_until 20 a11y_state_is " Playing..." || e2e_fail "the pressed Play did not go on with the run ($A11Y_SAID)"
e2e_click "${E2E_STOP[@]}"
e2e_until 20 a11y_state_is " Ready." || e2e_fail "the stopped run is not ready ($A11Y_SAID)"
e2e_until 20 a11y_describes_screen 5 || a11y_fail_description "after the stop"
[ "$A11Y_SAID" != "5 by 5 board; no queens." ] || e2e_fail "the stop left an empty board"
e2e_log "after the stop: $A11Y_SAID"

e2e_close_and_expect_exit
e2e_log "passed"
