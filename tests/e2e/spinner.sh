#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# The size spinner: clicks on its up arrow take the board from 8 to 16, the arrow keys in its
# edit take it down to 1. Each step builds an empty board of the new size and fits the window
# to it (client area N * 40 + 236 by N * 40 + 21 with the left pane at 226) without moving
# it; a step beyond 16 or below 1 changes nothing. Where the fit asks for less than the
# window's smallest size, the window stays at that size: the log says which it is.
source "$(dirname "$0")/lib.sh"

e2e_start_program "$E2E_PROGRAM"
e2e_activate || e2e_fail "could not give the window the focus"
e2e_geometry "$E2E_WIN"
x0=$GX y0=$GY

# The smallest client area the window takes, as it tells the window manager.
e2e_min_size() {
    read -r MINW MINH < <(xprop -id "$E2E_WIN" WM_NORMAL_HINTS |
        sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p')
    MINW=${MINW:-0} MINH=${MINH:-0}
}

e2e_fitted_to() {
    local n=$1
    e2e_min_size
    WANT_W=$((n * 40 + 236)) WANT_H=$((n * 40 + 21))
    [ "$WANT_W" -lt "$MINW" ] && WANT_W=$MINW
    [ "$WANT_H" -lt "$MINH" ] && WANT_H=$MINH
    e2e_geometry "$E2E_WIN" && [ "$GW" = "$WANT_W" ] && [ "$GH" = "$WANT_H" ] &&
        e2e_board_is "$n"
}

e2e_expect_size() {
    local n=$1 how=$2
    e2e_until 10 e2e_fitted_to "$n" ||
        e2e_fail "after $how: client area ${GW}x${GH}, expected ${WANT_W}x${WANT_H} with an empty $n x $n board"
    [ "$GX,$GY" = "$x0,$y0" ] || e2e_fail "the fit to size $n moved the window from $x0,$y0 to $GX,$GY"
}

for n in $(seq 9 16); do
    e2e_click "${E2E_SIZE_UP[@]}"
    e2e_expect_size "$n" "a click on the up arrow"
done
e2e_log "up to 16: client area ${GW}x${GH}"
[ "${GW}x${GH}" = 876x661 ] || e2e_fail "size 16 gives ${GW}x${GH}, expected 876x661"
e2e_click "${E2E_SIZE_UP[@]}"
sleep 0.5
e2e_expect_size 16 "a click on the up arrow at 16"

e2e_click "${E2E_SIZE_EDIT[@]}"
for n in $(seq 15 -1 1); do
    e2e_key Down
    e2e_expect_size "$n" "the Down key in the size edit"
done
e2e_min_size
e2e_log "down to 1: client area ${GW}x${GH} (the fit asks for 276x61; the window's minimum is ${MINW}x${MINH})"
e2e_key Down
sleep 0.5
e2e_expect_size 1 "the Down key at 1"

e2e_close_and_expect_exit
e2e_log "passed"
