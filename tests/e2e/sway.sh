#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# The program on sway, with waybar's tray as the notification area, one case a call:
#   start          the window appears, floating, its client area fitted to the 8 x 8 board
#                  and wholly on the screen, the board drawn with the pictures; on Wayland the
#                  window's app id is the desktop entry's name, on Xwayland its class the
#                  entry's StartupWMClass
#   tray           the icon is a StatusNotifierItem of the program: its hint "Varnholt", the
#                  program's icon, status Active
#   run            Play runs size 8 to its end: the hint reads "(Done) Solutions found: 92"
#   restore        Activate on the item (what a tray host calls on a left click) brings the
#                  window back: on Xwayland from the minimised state, in which the program
#                  withdrew it and left only the icon; on Wayland, where sway has no
#                  minimised state, the shown window stays shown and whole
#   close.idle     the compositor closes the window (xdg_toplevel.close, or WM_DELETE_WINDOW
#   close.playing  on Xwayland) while idle, during a run with a step delay, and with that run
#   close.paused   paused: exit code 0 each time
# Runs inside tests/support/sway-run-test, which starts sway, waybar and the session bus, and
# tells Wayland (QT_QPA_PLATFORM=wayland) from Xwayland (xcb). Extra arguments:
#   --desktop-entry FILE  the program's desktop entry: its name is the Wayland app id, its
#                         StartupWMClass the X window's class
#   --icons DIR           the desktop icons (varnholt-N.png), larger sizes of the window icon
source "$(dirname "$0")/lib.sh"

case_name="" desktop_entry="" icons=""
set -- "${E2E_ARGS[@]}"
while [ $# -gt 0 ]; do
    case "$1" in
    --desktop-entry) desktop_entry=$2; shift 2 ;;
    --icons) icons=$2; shift 2 ;;
    *) case_name=$1; shift ;;
    esac
done
[ -r "$desktop_entry" ] || e2e_fail "no desktop entry given (--desktop-entry)"
app_id=$(basename "$desktop_entry" .desktop)
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
e2e_require swaymsg grim busctl jq
[ -n "${SWAYSOCK:-}" ] || e2e_fail "no sway (run inside tests/support/sway-run-test)"
case ${QT_QPA_PLATFORM:-} in
wayland) E2E_DESKTOP=wayland ;;
xcb) E2E_DESKTOP=xwayland ;;
*) e2e_fail "QT_QPA_PLATFORM is neither wayland nor xcb" ;;
esac

SNI=org.kde.StatusNotifierItem

# --- lib.sh's X helpers, done through sway: E2E_WIN is the window's container id. ---

e2e_shot() { grim "$1"; }

# The window of container $1 as the tree has it: client area GX GY (on the screen) GW GH.
e2e_node() { swaymsg -t get_tree -r | jq -c --argjson id "$1" '.. | objects | select(.id? == $id)'; }
e2e_geometry() {
    local node
    node=$(e2e_node "$1") && [ -n "$node" ] || return 1
    read -r GX GY GW GH < <(jq -r '"\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height)"' <<<"$node")
    [ "$GW" -gt 0 ] && [ "$GH" -gt 0 ]
}

# Whether the X server has the pointer in the main window at its client position $1,$2
# (Xwayland only): it places a click by its own idea of where the window is and what is under
# the pointer, which lags behind sway's for a moment after the window is mapped again. (The
# pointer may be a pixel off: sway centres a floating window at a fraction of a pixel.)
e2e_x_pointer_at() {
    local window info x y px py pwindow
    window=$(e2e_node "$E2E_WIN" | jq -r .window)
    info=$(xwininfo -id "$window" 2>/dev/null) || return 1
    x=$(awk '/Absolute upper-left X:/ {print $NF}' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/ {print $NF}' <<<"$info")
    read -r px py pwindow < <(xdotool getmouselocation 2>/dev/null |
        sed -n 's/^x:\([0-9]*\) y:\([0-9]*\) screen:[0-9]* window:\([0-9]*\)$/\1 \2 \3/p')
    [ "${pwindow:-}" = "$window" ] || return 1
    px=$((px - x - $1)) py=$((py - y - $2))
    [ "${px#-}" -le 1 ] && [ "${py#-}" -le 1 ]
}

# Moves sway's pointer to client coordinates of the main window and clicks button $3 (1 left,
# 2 middle). The pointer is parked in the screen's corner afterwards, so that no tool tip
# opens over what the test looks at.
e2e_click() {
    e2e_geometry "$E2E_WIN" || e2e_fail "the window is not on the screen to click"
    swaymsg -q seat - cursor set $((GX + $1)) $((GY + $2)) || e2e_fail "swaymsg could not move the pointer"
    if [ "$E2E_DESKTOP" = xwayland ]; then
        e2e_until 10 e2e_x_pointer_at "$1" "$2" ||
            e2e_fail "the X server does not have the pointer at $1,$2 in the window ($(xdotool getmouselocation 2>&1))"
    fi
    swaymsg -q seat - cursor press "button${3:-1}" &&
        swaymsg -q seat - cursor release "button${3:-1}" &&
        swaymsg -q seat - cursor set 0 0 || e2e_fail "swaymsg could not click"
}

# The compositor's close: what its close binding or a task bar does.
e2e_close() {
    E2E_CLOSE_AT=$(e2e_now_ms)
    swaymsg -q "[con_id=$E2E_WIN] kill" || e2e_fail "swaymsg could not close the window"
}

e2e_fail() {
    echo "FAIL[$E2E_NAME]: $*" >&2
    local kept="$E2E_ARTIFACTS/$E2E_NAME"
    rm -rf "$kept" && mkdir -p "$kept"
    cp "$E2E_TMP"/*.png "$kept/" 2>/dev/null
    grim "$kept/screen-at-failure.png" 2>/dev/null
    swaymsg -t get_tree -r >"$kept/tree.json" 2>/dev/null
    echo "  screenshot, sway's tree and compared pictures: $kept/" >&2
    # Its standard error too: a sanitizer's report (a leak found at exit) is written there.
    local output
    for output in program.log program.err; do
        if [ -s "$E2E_TMP/$output" ]; then
            echo "  $output:" >&2
            sed 's/^/    /' "$E2E_TMP/$output" >&2
        fi
    done
    exit 1
}

# The container of the program's window, when it is mapped.
e2e_window_con() {
    swaymsg -t get_tree -r |
        jq -r --argjson pid "$1" '.. | objects | select(.pid? == $pid and (.type == "con" or .type == "floating_con")) | .id' |
        head -n1 | grep .
}
e2e_find_con_once() {
    local found
    found=$(e2e_window_con "$1") || return 1
    E2E_FOUND=$found
}

e2e_start_program() {
    e2e_start "$@"
    E2E_FOUND=""
    e2e_until 20 e2e_find_con_once "$E2E_PID" || e2e_fail "no window of the program appeared"
    E2E_WIN=$E2E_FOUND
    e2e_until 10 e2e_board_is 8 || e2e_fail "the first 8 x 8 board was not drawn"
}

# --- The program's StatusNotifierItem, read over the session bus. ---

# Sets SNI_SERVICE and SNI_PATH to the item the watcher lists for process $1.
e2e_find_item_once() {
    local entry service path owner
    while read -r entry; do
        # An entry is a bus name followed by the object path, or a bus name alone.
        service=${entry%%/*}
        path=/${entry#*/}
        [ "$entry" = "$service" ] && path=/StatusNotifierItem
        owner=$(busctl --user call org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus GetConnectionUnixProcessID s "$service" 2>/dev/null)
        if [ "$owner" = "u $1" ]; then
            SNI_SERVICE=$service SNI_PATH=$path
            return 0
        fi
    done < <(busctl --user --json=short get-property org.kde.StatusNotifierWatcher \
        /StatusNotifierWatcher org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems |
        jq -r '.data[]')
    return 1
}
e2e_wait_item() {
    e2e_until 10 e2e_find_item_once "$E2E_PID" ||
        e2e_fail "the watcher lists no StatusNotifierItem of the program"
}
e2e_item_property() {
    busctl --user --json=short get-property "$SNI_SERVICE" "$SNI_PATH" "$SNI" "$1"
}
# The hint is the tool tip's title.
e2e_hint() { e2e_item_property ToolTip | jq -r '.data[2]'; }
e2e_hint_is() { [ "$(e2e_hint)" = "$1" ]; }
e2e_hint_starts() { [[ $(e2e_hint) == "$1"* ]]; }
e2e_activate_item() {
    busctl --user call "$SNI_SERVICE" "$SNI_PATH" "$SNI" Activate ii 0 0 ||
        e2e_fail "the item refused Activate"
}

# The icon's largest picture as RGBA bytes (the bus carries ARGB), one a line.
e2e_item_icon_rgba() {
    e2e_item_property IconPixmap | jq -r '.data | max_by(.[0]) |
        "\(.[0])x\(.[1])", (.[2] | [range(0; length; 4) as $i | .[$i+1], .[$i+2], .[$i+3], .[$i]] | .[])'
}

# --- The window, as the compositor shows it. ---

e2e_workspace_area() {
    read -r AX AY AW AH < <(swaymsg -t get_workspaces -r |
        jq -r '.[] | select(.focused) | "\(.rect.x) \(.rect.y) \(.rect.width) \(.rect.height)"')
}
e2e_board_drawn() {
    e2e_until 10 e2e_board_is 8 || e2e_fail "$1"
}
e2e_window_mapped() { [ "$(e2e_window_con "$E2E_PID")" = "$E2E_WIN" ]; }
e2e_window_gone() { ! e2e_window_con "$E2E_PID" >/dev/null; }

# Whether the 8 x 8 board stays as it is for $1 seconds.
e2e_board_still_for() {
    e2e_board_shot 8 "$E2E_TMP/still-a.png" || return 1
    sleep "$1"
    e2e_board_shot 8 "$E2E_TMP/still-b.png" || return 1
    ! e2e_images_differ "$E2E_TMP/still-a.png" "$E2E_TMP/still-b.png"
}

# A run of size 8 with the speed bar at 0 (100 ms a step): a middle click sets the bar to
# where it is clicked, here its left end.
e2e_start_slow_run() {
    e2e_click $((E2E_SPEED[0] - 31)) "${E2E_SPEED[1]}" 2
    e2e_click "${E2E_PLAY[@]}"
    e2e_until 10 e2e_board_changed_from 8 "$(e2e_empty_board 8)" ||
        e2e_fail "the run drew nothing on the board"
    e2e_board_still_for 0.5 && e2e_fail "the run does not go on drawing"
    e2e_hint_starts "(Working) " || e2e_fail "the hint during the run is \"$(e2e_hint)\""
}

e2e_start_program "$E2E_PROGRAM"
e2e_wait_item

case $case_name in
start)
    node=$(e2e_node "$E2E_WIN")
    e2e_log "window: $(jq -c '{type, app_id, shell, class: .window_properties.class, rect, window_rect}' <<<"$node")"
    if [ "$E2E_DESKTOP" = wayland ]; then
        [ "$(jq -r .shell <<<"$node")" = xdg_shell ] || e2e_fail "the window is not a Wayland (xdg-shell) window"
        [ "$(jq -r .app_id <<<"$node")" = "$app_id" ] ||
            e2e_fail "app id \"$(jq -r .app_id <<<"$node")\", expected the desktop entry's name \"$app_id\""
    else
        [ "$(jq -r .shell <<<"$node")" = xwayland ] || e2e_fail "the window is not an Xwayland window"
        class=$(jq -r .window_properties.class <<<"$node")
        [ "$class" = "$wm_class" ] ||
            e2e_fail "window class \"$class\", expected the desktop entry's StartupWMClass \"$wm_class\""
    fi
    # Floating (sway tiles a window that its rule does not match): the size is the program's.
    [ "$(jq -r .type <<<"$node")" = floating_con ] || e2e_fail "the window is not floating"
    e2e_geometry "$E2E_WIN"
    [ "$GW" = 556 ] && [ "$GH" = 341 ] || e2e_fail "client area ${GW}x${GH}, expected 556x341"
    # sway, not the program, places a window: it need only be wholly in the work area.
    e2e_workspace_area
    [ "$GX" -ge "$AX" ] && [ "$GY" -ge "$AY" ] && [ $((GX + GW)) -le $((AX + AW)) ] &&
        [ $((GY + GH)) -le $((AY + AH)) ] ||
        e2e_fail "client area ${GW}x${GH} at $GX,$GY is not within the work area ${AW}x${AH} at $AX,$AY"
    shot="$E2E_TMP/start.png"
    e2e_shot "$shot"
    e2e_square_is "$shot" 0 0 "$E2E_PICTURES/imgWhiteSquare.bmp" ||
        e2e_fail "the top-left square is not the empty light square"
    e2e_square_is "$shot" 0 7 "$E2E_PICTURES/imgBlackSquare.bmp" ||
        e2e_fail "square (0,7) is not the empty dark square"
    e2e_square_is "$shot" 7 7 "$E2E_PICTURES/imgWhiteSquare.bmp" ||
        e2e_fail "square (7,7) is not the empty light square"
    e2e_log "client area ${GW}x${GH} at $GX,$GY in the work area ${AW}x${AH} at $AX,$AY; board drawn"
    ;;

tray)
    e2e_log "item $SNI_SERVICE $SNI_PATH"
    hint=$(e2e_hint)
    [ "$hint" = Varnholt ] || e2e_fail "hint \"$hint\" at start, expected \"Varnholt\""
    status=$(e2e_item_property Status | jq -r .data)
    [ "$status" = Active ] || e2e_fail "status \"$status\", expected Active"
    e2e_item_icon_rgba >"$E2E_TMP/icon.txt" || e2e_fail "the item has no icon picture"
    size=$(head -n1 "$E2E_TMP/icon.txt")
    # The window icon holds MAINICON.ico and the larger sizes of the desktop icons (--icons,
    # varnholt-N.png); a size it holds is sent as it is, another one scaled from it.
    drawn="$icons/varnholt-${size%%x*}.png"
    [ -r "$drawn" ] || drawn="$E2E_PICTURES/MAINICON.ico"
    convert "$drawn" -resize "$size!" -depth 8 rgba:- | od -An -v -tu1 |
        tr -s ' ' '\n' | grep . >"$E2E_TMP/icon-expected.txt"
    tail -n +2 "$E2E_TMP/icon.txt" | cmp -s - "$E2E_TMP/icon-expected.txt" ||
        e2e_fail "the item's $size picture is not the program's icon ($(basename "$drawn"))"
    e2e_log "hint \"$hint\", status $status, icon $size"
    ;;

run)
    e2e_click "${E2E_PLAY[@]}"
    e2e_until 90 e2e_hint_is "(Done) Solutions found: 92" ||
        e2e_fail "the hint reads \"$(e2e_hint)\", expected \"(Done) Solutions found: 92\""
    e2e_log "hint \"$(e2e_hint)\""
    ;;

restore)
    if [ "$E2E_DESKTOP" = xwayland ]; then
        window=$(e2e_node "$E2E_WIN" | jq -r .window)
        # sway grants an X window's request to be minimised only when it has not the focus:
        # an empty workspace takes it, as a user's switch to another one does.
        swaymsg -q workspace 2 || e2e_fail "swaymsg could not switch workspaces"
        xdotool windowminimize "$window" || e2e_fail "xdotool could not ask to minimise the window"
        e2e_wm_state() { xprop -id "$window" WM_STATE | sed -n 's/^[[:space:]]*window state: //p'; }
        e2e_withdrawn() { [ "$(e2e_wm_state)" = Withdrawn ] && e2e_window_gone; }
        e2e_until 10 e2e_withdrawn ||
            e2e_fail "the minimised window was not withdrawn to the icon (WM_STATE $(e2e_wm_state))"
        swaymsg -q workspace 1
        e2e_find_item_once "$E2E_PID" || e2e_fail "the icon went with the window"
        e2e_log "minimised: the window withdrawn, the icon left"
        e2e_activate_item
        # Mapped again, the window is in a new container.
        e2e_until 10 e2e_find_con_once "$E2E_PID" || e2e_fail "Activate did not bring the window back"
        E2E_WIN=$E2E_FOUND
        [ "$(e2e_wm_state)" = Normal ] || e2e_fail "WM_STATE $(e2e_wm_state) after Activate"
        [ "$(e2e_node "$E2E_WIN" | jq -r .visible)" = true ] ||
            e2e_fail "the window is back but not visible"
        e2e_board_drawn "the restored window does not show the board"
        e2e_log "Activate: the window is back, showing the board"
    else
        e2e_activate_item
        # The item answers from the program's main thread: once the hint is read, the
        # Activate before it has been handled. Then the compositor is given a moment.
        e2e_hint >/dev/null
        sleep 0.5
        e2e_window_mapped || e2e_fail "the window went away on Activate"
        [ "$(e2e_node "$E2E_WIN" | jq -r .visible)" = true ] || e2e_fail "the window is not visible after Activate"
        e2e_board_drawn "the window does not show the board after Activate"
        e2e_log "Activate: the window stays shown, showing the board"
    fi
    # The window still works: a run goes to its end.
    e2e_click "${E2E_PLAY[@]}"
    e2e_until 90 e2e_hint_is "(Done) Solutions found: 92" ||
        e2e_fail "after Activate, the run did not end: hint \"$(e2e_hint)\""
    ;;

close.idle) ;;
close.playing)
    e2e_start_slow_run
    e2e_board_still_for 0.5 && e2e_fail "the run is not playing any more when the window is closed"
    ;;
close.paused)
    e2e_start_slow_run
    e2e_click "${E2E_PAUSE[@]}"
    sleep 0.3
    e2e_board_still_for 1 || e2e_fail "the run goes on after Pause"
    ;;
*) e2e_fail "no such case: $case_name" ;;
esac

e2e_close_and_expect_exit
e2e_log "passed"
