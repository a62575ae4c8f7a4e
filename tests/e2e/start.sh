#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# The window as it first appears: its title, its size fitted to the 8 x 8 board, centred on
# the screen, and an empty board drawn with the program's pictures.
# Without a window manager the client area is the whole window and is centred itself; with
# one, the window as the user sees it (the client area in its frame) is centred.
source "$(dirname "$0")/lib.sh"

e2e_start_program "$E2E_PROGRAM"
e2e_geometry "$E2E_WIN" || e2e_fail "cannot read the window's geometry"
e2e_log "client area ${GW}x${GH} at ${GX},${GY}"
[ "$GW" = 556 ] && [ "$GH" = 341 ] || e2e_fail "client area ${GW}x${GH}, expected 556x341"

e2e_screen_size
FL=0 FR=0 FT=0 FB=0
if e2e_has_wm; then
    e2e_until 5 bash -c "xprop -id $E2E_WIN _NET_FRAME_EXTENTS | grep -q =" ||
        e2e_fail "the window manager gave the window no frame"
    e2e_frame_extents "$E2E_WIN"
fi
left=$((GX - FL)) top=$((GY - FT)) width=$((GW + FL + FR)) height=$((GH + FT + FB))
e2e_log "window ${width}x${height} at ${left},${top} on a ${SW}x${SH} screen"
# Twice the gap on either side, so that an odd remainder counts as a half pixel.
gap_x=$((2 * left + width - SW)) gap_y=$((2 * top + height - SH))
[ "${gap_x#-}" -le 2 ] && [ "${gap_y#-}" -le 2 ] ||
    e2e_fail "window ${width}x${height} at ${left},${top} is not centred on the ${SW}x${SH} screen (off by $((gap_x / 2)),$((gap_y / 2)))"

shot="$E2E_TMP/start.png"
e2e_shot "$shot"
e2e_square_is "$shot" 0 0 "$E2E_PICTURES/imgWhiteSquare.bmp" ||
    e2e_fail "the top-left square is not the empty light square"
e2e_square_is "$shot" 0 7 "$E2E_PICTURES/imgBlackSquare.bmp" ||
    e2e_fail "square (0,7) is not the empty dark square"
e2e_board_crop "$shot" 8 "$E2E_TMP/start-board.png"
[ "$(compare -metric AE "$E2E_TMP/start-board.png" "$(e2e_empty_board 8)" null: 2>&1)" = 0 ] ||
    e2e_fail "the board is not an empty 8 x 8 board (a queen, or a square drawn wrong)"
e2e_log "passed"
