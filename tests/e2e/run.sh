#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# Runs as the user sees them, one case a call:
#   size1      size 1 played to the end: the board keeps its one queen;
#   animated   size 8 played with animation and a step delay: the board changes from one
#              screenshot to the next, every square drawn with one of the pictures, never two
#              queens in a row;
#   solution   size 8 with "Pause after a solution is found" (and text messages on): the run
#              stops on its first solution, eight queens of which none attacks another.
#              With --screenshot FILE the window (with its frame) is written there at that
#              moment: this is how docs/screenshot.png is made.
source "$(dirname "$0")/lib.sh"

case_name=${E2E_ARGS[0]:-}
screenshot=""
[ "${E2E_ARGS[1]:-}" = --screenshot ] && screenshot=${E2E_ARGS[2]}

e2e_start_program "$E2E_PROGRAM"
e2e_activate || e2e_fail "could not give the window the focus"

case $case_name in
size1)

# Size 1, through the arrow keys on the size edit.
e2e_click "${E2E_SIZE_EDIT[@]}"
xdotool key --repeat 7 --delay 30 Down
e2e_until 10 e2e_board_is 1 || e2e_fail "stepping the size down 7 times did not give an empty 1 x 1 board"
e2e_click "${E2E_PLAY[@]}"
e2e_queen_at_origin() {
    e2e_geometry "$E2E_WIN" && e2e_shot "$E2E_TMP/one.png" &&
        e2e_square_is "$E2E_TMP/one.png" 0 0 "$E2E_PICTURES/imgQueenOnWhite2.bmp"
}
e2e_until 10 e2e_queen_at_origin || e2e_fail "the size-1 run did not show its queen"
sleep 0.5
e2e_queen_at_origin || e2e_fail "the queen of the finished size-1 run went away"
e2e_log "size 1: the finished run shows its queen"
;;

animated)
# A step delay of 50 ms.
e2e_set_speed 50
e2e_click "${E2E_PLAY[@]}"
e2e_until 10 e2e_board_changed_from 8 "$(e2e_empty_board 8)" ||
    e2e_fail "the size-8 run drew nothing on the board"
previous="$E2E_TMP/previous.png"
changes=0
for _ in 1 2 3 4; do
    e2e_board_shot 8 "$previous"
    sleep 0.4
    e2e_geometry "$E2E_WIN" && e2e_shot "$E2E_TMP/now.png" || e2e_fail "no screenshot"
    e2e_board_crop "$E2E_TMP/now.png" 8 "$E2E_TMP/now-board.png"
    e2e_images_differ "$previous" "$E2E_TMP/now-board.png" && changes=$((changes + 1))
    board=$(e2e_read_board "$E2E_TMP/now.png" 8) || e2e_fail "cannot read the board"
    e2e_board_well_drawn "$board" || e2e_fail "a square is drawn wrong during the run:"$'\n'"$board"
    e2e_board_one_per_row "$board" || e2e_fail "two queens in one row during the run:"$'\n'"$board"
done
[ "$changes" -ge 3 ] || e2e_fail "the animated board changed in only $changes of 4 intervals of 0.4 s"
e2e_log "size 8: the animated board changed in $changes of 4 intervals of 0.4 s"
;;

solution)
e2e_click "${E2E_CHK_TEXT[@]}"
e2e_click "${E2E_CHK_PAUSE_SOLUTION[@]}"
e2e_click "${E2E_PLAY[@]}"
e2e_solution_shown() {
    e2e_geometry "$E2E_WIN" && e2e_shot "$E2E_TMP/solution.png" &&
        board=$(e2e_read_board "$E2E_TMP/solution.png" 8) && e2e_board_is_solution "$board"
}
e2e_until 20 e2e_solution_shown || e2e_fail "the run did not stop on a solution:"$'\n'"$board"
sleep 0.5
e2e_solution_shown || e2e_fail "the run did not stay paused on its solution:"$'\n'"$board"
e2e_log "size 8: paused on the solution"$'\n'"$board"

if [ -n "$screenshot" ]; then
    xdotool mousemove 0 0
    sleep 0.3
    e2e_frame_extents "$E2E_WIN"
    e2e_geometry "$E2E_WIN"
    e2e_shot "$E2E_TMP/window.png"
    convert "$E2E_TMP/window.png" \
        -crop "$((GW + FL + FR))x$((GH + FT + FB))+$((GX - FL))+$((GY - FT))" +repage \
        -strip "PNG24:$screenshot" || e2e_fail "cannot write $screenshot"
    e2e_log "wrote $screenshot"
fi
;;

*) e2e_fail "no such case: $case_name" ;;
esac

e2e_close_and_expect_exit
e2e_log "passed"
