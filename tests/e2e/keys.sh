#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# The run keys, typed through the X server as a user types them: X plays, C pauses, V stops,
# from the speed bar and from the size edit, and each leaves the three buttons looking as a
# click on its button does. The run is slow (speed bar at 0), so that what it does between
# two keys can be seen on the board.
source "$(dirname "$0")/lib.sh"

e2e_start_program "$E2E_PROGRAM"
e2e_activate || e2e_fail "could not give the window the focus"

# The three run buttons (Stop, Pause, Play at 8, 24, each 23 x 22, 5 apart) into $1.
e2e_buttons_shot() {
    local shot="$E2E_TMP/buttons-screen.png"
    e2e_geometry "$E2E_WIN" && e2e_shot "$shot" &&
        convert "$shot" -crop "79x22+$((GX + 8))+$((GY + 24))" +repage -depth 8 "PNG24:$1"
}
e2e_still() { e2e_until 5 e2e_board_still_for 0.5; }

# The speed bar takes the focus here and keeps it for the first keys.
e2e_set_speed 0
e2e_key x
e2e_until 10 e2e_board_changed_from 8 "$(e2e_empty_board 8)" || e2e_fail "X did not start a run"
e2e_board_still_for 0.5 && e2e_fail "the run started by X does not go on"
e2e_buttons_shot "$E2E_TMP/play-key.png"

e2e_key c
e2e_still || e2e_fail "C did not pause the run"
cp "$E2E_TMP/still-b.png" "$E2E_TMP/paused.png"
e2e_buttons_shot "$E2E_TMP/pause-key.png"
# A click on Pause now changes nothing but the look it gives, which must be the key's.
e2e_click "${E2E_PAUSE[@]}"
e2e_buttons_shot "$E2E_TMP/pause-click.png"
e2e_images_differ "$E2E_TMP/pause-key.png" "$E2E_TMP/pause-click.png" &&
    e2e_fail "after C the buttons look other than after a click on Pause"

e2e_key x
e2e_until 10 e2e_board_changed_from 8 "$E2E_TMP/paused.png" || e2e_fail "X did not resume the run"
e2e_buttons_shot "$E2E_TMP/play-key-again.png"
e2e_images_differ "$E2E_TMP/play-key.png" "$E2E_TMP/play-key-again.png" &&
    e2e_fail "the buttons look different after the second X"
# Play while playing changes nothing but the look, which must be the key's.
e2e_click "${E2E_PLAY[@]}"
e2e_buttons_shot "$E2E_TMP/play-click.png"
e2e_images_differ "$E2E_TMP/play-key.png" "$E2E_TMP/play-click.png" &&
    e2e_fail "after X the buttons look other than after a click on Play"

# From the size edit now.
e2e_click "${E2E_SIZE_EDIT[@]}"
e2e_key v
e2e_still || e2e_fail "V did not stop the run"
e2e_buttons_shot "$E2E_TMP/stop-key.png"
e2e_click "${E2E_STOP[@]}"
e2e_buttons_shot "$E2E_TMP/stop-click.png"
e2e_images_differ "$E2E_TMP/stop-key.png" "$E2E_TMP/stop-click.png" &&
    e2e_fail "after V the buttons look other than after a click on Stop"
e2e_board_is 8 && e2e_fail "Stop cleared the board, which it never does"
cp "$E2E_TMP/still-b.png" "$E2E_TMP/stopped.png"

# Each key gave its own look: one button down, a different one each time.
e2e_images_differ "$E2E_TMP/play-key.png" "$E2E_TMP/pause-key.png" &&
    e2e_images_differ "$E2E_TMP/pause-key.png" "$E2E_TMP/stop-key.png" &&
    e2e_images_differ "$E2E_TMP/play-key.png" "$E2E_TMP/stop-key.png" ||
    e2e_fail "two of the keys left the buttons looking the same"

e2e_key x
e2e_until 10 e2e_board_changed_from 8 "$E2E_TMP/stopped.png" ||
    e2e_fail "X from the size edit did not start a new run"
e2e_buttons_shot "$E2E_TMP/play-key-from-edit.png"
e2e_images_differ "$E2E_TMP/play-key.png" "$E2E_TMP/play-key-from-edit.png" &&
    e2e_fail "the buttons look different after X from the size edit"

e2e_close_and_expect_exit
e2e_log "passed"
