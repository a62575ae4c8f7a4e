#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# The program on a scaled screen, one case a call: scaled.sh <factor> <what>, the factor given
# to the program alone as QT_SCALE_FACTOR (xvfb-run-test clears it for the script).
#   squares  size 8 paused on its first solution: a light and a dark square, each empty and with
#            its queen, are the pictures in device pixels, those of the last row and the last
#            column whole (the window is fitted so that the board shows to its last device pixel), every pixel replicated at a whole
#            factor and the nearest pixel taken at a fractional one (ImageMagick's point
#            sampling, which the program's copies follow: device pixel x shows picture pixel
#            floor((x + 0.5) / factor)), never smoothed; and so is the Stop button's glyph.
#   fit      the size taken from 8 to 16 by the up arrow: after every step the window, frame
#            included, lies on the screen, and only as much smaller than the fit as the screen
#            needs (the fit still counts 40 logical pixels a square, and a logical pixel more on
#            each axis at a fractional factor).
# Client coordinates of lib.sh are logical pixels: here they become device pixels, rounded
# half up, as Qt places the widgets.
source "$(dirname "$0")/lib.sh"

factor=${E2E_ARGS[0]:-}
case_name=${E2E_ARGS[1]:-}
[ -n "$factor" ] && [ -n "$case_name" ] || e2e_fail "usage: scaled.sh <factor> squares|fit"

# Logical pixels to device pixels.
e2e_dev() { awk -v v="$1" -v f="$factor" 'BEGIN { printf "%d\n", int(v * f + 0.5) }'; }
square=$(e2e_dev "$E2E_SQUARE")

# A click at logical client coordinates.
e2e_scaled_click() {
    xdotool mousemove --window "$E2E_WIN" "$(e2e_dev "$1")" "$(e2e_dev "$2")" click 1 mousemove 0 0
}

# Picture $1 as the screen at the factor must show it, into $2.
e2e_scaled_picture() {
    local size
    size=$(identify -format '%w' "$1")
    convert "$1" -filter point -resize "$(e2e_dev "$size")x$(e2e_dev "$size")!" -depth 8 "PNG24:$2"
}

# Whether square (row, col) of screenshot $1 is picture $2 at the factor.
e2e_scaled_square_is() {
    local shot=$1 row=$2 col=$3 picture=$4 expected x y
    expected="$E2E_TMP/expected-$(basename "$picture" .bmp).png"
    [ -f "$expected" ] || e2e_scaled_picture "$picture" "$expected"
    x=$(e2e_dev $((E2E_BOARD_X + col * E2E_SQUARE)))
    y=$(e2e_dev $((E2E_BOARD_Y + row * E2E_SQUARE)))
    convert "$shot" -crop "${square}x${square}+$((GX + x))+$((GY + y))" +repage -depth 8 \
        "PNG24:$E2E_TMP/square-$row-$col.png" &&
        [ "$(compare -metric AE "$E2E_TMP/square-$row-$col.png" "$expected" null: 2>&1)" = 0 ]
}

# Started by hand rather than through e2e_start_program, whose checks count in logical pixels.
QT_SCALE_FACTOR=$factor e2e_start "$E2E_PROGRAM"
E2E_WIN=$(e2e_wait_window "$E2E_PID" "$E2E_TITLE" NORMAL 20) ||
    e2e_fail "no main window titled \"$E2E_TITLE\" appeared"
e2e_activate || e2e_fail "could not give the window the focus"

case $case_name in
squares)
    pictures=("$E2E_PICTURES"/imgWhiteSquare.bmp "$E2E_PICTURES"/imgBlackSquare.bmp
        "$E2E_PICTURES"/imgQueenOnWhite2.bmp "$E2E_PICTURES"/imgQueenOnBlack2.bmp)
    e2e_empty_squares() {
        e2e_geometry "$E2E_WIN" && e2e_shot "$E2E_TMP/empty.png" &&
            e2e_scaled_square_is "$E2E_TMP/empty.png" 6 6 "${pictures[0]}"
    }
    e2e_until 10 e2e_empty_squares || e2e_fail "the empty board's square 6,6 is not the light square at $factor"
    e2e_scaled_click "${E2E_CHK_PAUSE_SOLUTION[@]}"
    e2e_scaled_click "${E2E_PLAY[@]}"
    # The first solution: queens at columns 0 4 7 5 2 6 1 3, row by row. The queen of the first
    # row stands from the first step on; one accepted in the last row is the solution itself.
    e2e_solution_squares() {
        e2e_geometry "$E2E_WIN" && e2e_shot "$E2E_TMP/solution.png" &&
            e2e_scaled_square_is "$E2E_TMP/solution.png" 7 3 "${pictures[2]}"
    }
    e2e_until 20 e2e_solution_squares || e2e_fail "the run did not stop on its first solution"
    sleep 0.3
    e2e_geometry "$E2E_WIN" && e2e_shot "$E2E_TMP/solution.png" || e2e_fail "no screenshot"
    # row col picture: light empty, dark empty, light queen, dark queen
    while read -r row col which; do
        e2e_scaled_square_is "$E2E_TMP/solution.png" "$row" "$col" "${pictures[which]}" ||
            e2e_fail "square $row,$col at $factor is not $(basename "${pictures[which]}") in device pixels"
    done <<<"0 2 0
0 1 1
0 0 2
1 4 3
4 2 2
6 1 3
2 7 3
7 3 2
7 6 1
7 7 0"
    e2e_log "at $factor the squares are the pictures in ${square}-pixel copies"

    # The Stop button's glyph: its first image, the colour of the glyph's bottom-left pixel
    # showing the panel's face, found exactly somewhere on the button.
    read -r face < <(convert "$E2E_TMP/solution.png" \
        -format "%[pixel:p{$((GX + $(e2e_dev 3))),$((GY + $(e2e_dev "${E2E_STOP[1]}")))}]" info:)
    key=$(convert "$E2E_PICTURES/btnStop.bmp" -format '%[pixel:p{0,15}]' info:)
    convert "$E2E_PICTURES/btnStop.bmp" -crop 16x16+0+0 +repage -fill "$face" -opaque "$key" \
        -filter point -resize "$(e2e_dev 16)x$(e2e_dev 16)!" -depth 8 "PNG24:$E2E_TMP/glyph.png"
    convert "$E2E_TMP/solution.png" -crop \
        "$(e2e_dev 36)x$(e2e_dev 36)+$((GX + $(e2e_dev 1)))+$((GY + $(e2e_dev 17)))" +repage \
        -depth 8 "PNG24:$E2E_TMP/button.png"
    found=$(compare -metric AE -subimage-search "$E2E_TMP/button.png" "$E2E_TMP/glyph.png" null: 2>&1)
    [ "${found%% *}" = 0 ] ||
        e2e_fail "the Stop button does not show its glyph in device pixels at $factor (best match: $found)"
    e2e_log "at $factor the Stop glyph is drawn in device pixels (found at ${found#* @ })"
    ;;

fit)
    e2e_screen_size
    one=$(e2e_dev 1)
    spare=$(awk -v f="$factor" 'BEGIN { print (f == int(f)) ? 0 : 1 }')
    e2e_inside_screen() {
        e2e_geometry "$E2E_WIN" && e2e_frame_extents "$E2E_WIN" &&
            [ $((GX - FL)) -ge 0 ] && [ $((GY - FT)) -ge 0 ] &&
            [ $((GX + GW + FR)) -le "$SW" ] && [ $((GY + GH + FB)) -le "$SH" ]
    }
    for n in $(seq 9 16); do
        e2e_scaled_click "${E2E_SIZE_UP[@]}"
        # The fit's own width and height, in device pixels, or what the screen leaves of them. At
        # a fractional factor the fit asks for a logical pixel more on each axis (Qt's rounding of
        # the window's edges may take one away again).
        want_w=$(e2e_dev $((n * 40 + 236 + spare))) want_h=$(e2e_dev $((n * 40 + 21 + spare)))
        e2e_fitted() {
            e2e_inside_screen || return 1
            # Within a logical pixel: the fit, or within 4 logical pixels of the screen (the fit
            # keeps 3 to spare for rounding).
            { [ $((GW - want_w)) -ge -"$one" ] && [ $((GW - want_w)) -le "$one" ] ||
                [ $((GW + FL + FR)) -ge $((SW - $(e2e_dev 4))) ]; } &&
                { [ $((GH - want_h)) -ge -"$one" ] && [ $((GH - want_h)) -le "$one" ] ||
                    [ $((GH + FT + FB)) -ge $((SH - $(e2e_dev 4))) ]; }
        }
        e2e_until 10 e2e_fitted ||
            e2e_fail "size $n at $factor: window ${GW}x${GH}+${GX}+${GY} in a frame $FL,$FR,$FT,$FB on a ${SW}x${SH} screen; the fit asks for ${want_w}x${want_h}"
    done
    e2e_log "size 16 at $factor: client ${GW}x${GH} at ${GX},${GY}, frame $FL,$FR,$FT,$FB, on a ${SW}x${SH} screen (the fit asks for ${want_w}x${want_h})"
    ;;

*) e2e_fail "no such case: $case_name" ;;
esac

e2e_close_and_expect_exit
e2e_log "passed"
