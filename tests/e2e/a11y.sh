#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# What a screen reader finds in the window, read over the real accessibility bus (AT-SPI):
# every control named (the table in a11y.py, with the version panel showing what --version
# prints), the speed bar's value as it moves, the splitter bar's press action, and the board
# as one picture whose description says where its queens stand. That description is written
# when a board is built and when a run pauses, ends or stops, and compared with the board on
# the screen each time; while a run plays, it stays.
#
# The test starts its own D-Bus session, the AT-SPI bus launcher (which starts the
# accessibility bus) and the AT-SPI registry, and the program with Qt's accessibility on.
source "$(dirname "$0")/lib.sh"

# Debian's own Python, which has pyatspi (python3-pyatspi); a python3 found earlier on the
# PATH may not have it.
A11Y_PYTHON=/usr/bin/python3
A11Y_LAUNCHER=/usr/libexec/at-spi-bus-launcher
A11Y_REGISTRY=/usr/libexec/at-spi2-registryd
e2e_require dbus-daemon dbus-send
[ -x "$A11Y_LAUNCHER" ] && [ -x "$A11Y_REGISTRY" ] || e2e_fail "needs at-spi2-core"
"$A11Y_PYTHON" -c 'import pyatspi' 2>/dev/null || e2e_fail "needs python3-pyatspi"

# a11y.py on the program; what it printed last is in A11Y_SAID.
a11y() {
    A11Y_SAID=$("$A11Y_PYTHON" "$(dirname "$0")/a11y.py" "$E2E_PID" "$@" 2>>"$E2E_TMP/a11y.log")
}

# Asked only once the launcher owns its name: a call to a name nobody owns yet would have the
# session bus start a launcher of its own.
a11y_bus_address() {
    dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true &&
        A11Y_BUS=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress 2>/dev/null) && A11Y_BUS=${A11Y_BUS//[[:space:]]/} &&
        [ -n "$A11Y_BUS" ]
}

a11y_registry_up() {
    dbus-send --bus="$A11Y_BUS" --print-reply=literal --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
        string:org.a11y.atspi.Registry 2>/dev/null | grep -q true
}

# The accessibility bus goes first, and the launcher is given the time to see it end: stopped
# together, the bus would be left unreaped to the system.
A11Y_BUS_PID=""
a11y_gone() { [ ! -e "/proc/$1" ]; }
a11y_cleanup() {
    if [ -n "$A11Y_BUS_PID" ]; then
        kill "$A11Y_BUS_PID" 2>/dev/null
        e2e_until 10 a11y_gone "$A11Y_BUS_PID"
    fi
    e2e_cleanup
}
trap a11y_cleanup EXIT

# The launcher's child, started by any of its threads.
a11y_bus_child() {
    read -r A11Y_BUS_PID _ < <(cat /proc/"$1"/task/*/children 2>/dev/null | tr '\n' ' ')
    [ -n "$A11Y_BUS_PID" ]
}

a11y_start_buses() {
    dbus-daemon --session --nofork --print-address=3 3>"$E2E_TMP/session-bus" \
        >>"$E2E_TMP/program.log" 2>&1 &
    E2E_PIDS+=("$!")
    e2e_until 30 test -s "$E2E_TMP/session-bus" || e2e_fail "the D-Bus session did not start"
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$E2E_TMP/session-bus")
    export DBUS_SESSION_BUS_ADDRESS

    "$A11Y_LAUNCHER" --launch-immediately >>"$E2E_TMP/program.log" 2>&1 &
    local launcher=$!
    E2E_PIDS+=("$launcher")
    e2e_until 30 a11y_bus_address || e2e_fail "the AT-SPI bus launcher did not start its bus"
    local owner
    owner=$(dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID \
        string:org.a11y.Bus 2>/dev/null | awk '{ print $NF }')
    [ "$owner" = "$launcher" ] || e2e_fail "the accessibility bus is process ${owner:-?}'s, not the launcher's"
    # The accessibility bus is the launcher's child, stopped by its process id at the end.
    e2e_until 30 a11y_bus_child "$launcher" || e2e_fail "found no accessibility bus under the launcher"

    # Started here before anyone asks for it, so that the bus does not start one of its own.
    "$A11Y_REGISTRY" >>"$E2E_TMP/program.log" 2>&1 &
    E2E_PIDS+=("$!")
    e2e_until 30 a11y_registry_up || e2e_fail "the AT-SPI registry did not come up"
}

# The version panel shows what --version prints.
version=$("$E2E_PROGRAM" --version) || e2e_fail "--version failed"
version=${version#varnholt }
a11y_tree_ok() { a11y tree "$version"; }
a11y_value_is() { a11y value slider Speed && [ "$A11Y_SAID" = "$1" ]; }
a11y_description_is() { a11y describe image Board && [ "$A11Y_SAID" = "$1" ]; }
# The run-state panel, named by its text.
a11y_state_is() { a11y describe label "$1" && [ "$A11Y_SAID" = "Run state" ]; }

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
a11y x separator "Splitter bar" || e2e_fail "cannot read where the splitter bar is: $A11Y_SAID"
bar_x=$A11Y_SAID
a11y_bar_beyond() { a11y x separator "Splitter bar" && [ "$A11Y_SAID" -gt $((bar_x + 4 * E2E_SQUARE)) ]; }
a11y_bar_back() { a11y x separator "Splitter bar" && [ "$A11Y_SAID" = "$bar_x" ]; }
a11y press separator "Splitter bar" || e2e_fail "cannot press the splitter bar: $A11Y_SAID"
e2e_until 20 a11y_bar_beyond || e2e_fail "the pressed splitter bar stayed at $A11Y_SAID (was $bar_x)"
a11y press separator "Splitter bar" || e2e_fail "cannot press the splitter bar again: $A11Y_SAID"
e2e_until 20 a11y_bar_back || e2e_fail "the splitter bar pressed again is at $A11Y_SAID, not $bar_x"
e2e_until 10 e2e_board_is 8 || e2e_fail "the board did not come back after the splitter bar"
e2e_log "the splitter bar's press action hides and shows the board"

# A new board of size 4.
e2e_click "${E2E_SIZE_EDIT[@]}"
e2e_key Down Down Down Down
e2e_until 20 a11y_description_is "4 by 4 board; no queens." ||
    e2e_fail "the new 4 x 4 board is described as \"$A11Y_SAID\""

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
e2e_click "${E2E_STOP[@]}"
e2e_until 20 a11y_state_is " Ready." || e2e_fail "the stopped run is not ready ($A11Y_SAID)"
e2e_until 20 a11y_describes_screen 5 || a11y_fail_description "after the stop"
[ "$A11Y_SAID" != "5 by 5 board; no queens." ] || e2e_fail "the stop left an empty board"
e2e_log "after the stop: $A11Y_SAID"

e2e_close_and_expect_exit
e2e_log "passed"
