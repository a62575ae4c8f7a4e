#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# What Orca, the screen reader, speaks while the program is worked from the keyboard alone, one
# case a call: orca.sh <case>. The test starts its own D-Bus session, accessibility bus and
# registry, speech-dispatcher with its dummy output and Orca (a11y-lib.sh), then the program,
# and reads what Orca would have said from Orca's debug output, where it writes each thing it
# speaks. The program is not told to be accessible (no QT_LINUX_ACCESSIBILITY_ALWAYS_ON): it
# finds Orca's screen reader switched on over the bus, as on a desktop.
#   tab    Tab goes round every control, the run buttons (with their keys), the splitter bar and
#          the board (with its description) among them, and Shift+Tab back
#   size   the board size is a spin button, each step spoken as its new value, none past 16
#   run    a run started, paused, resumed and stopped by the keys, heard once each; paused on a
#          solution, heard with its queens; the end, heard with the count; the board, focused,
#          spoken again after a pause and at the end
#   slow   during a run with the longest step delay Orca answers a Tab at once, not after the
#          steps that follow (it used to wait for each step's delay with every question it asked)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/a11y-lib.sh"

case_name=${E2E_ARGS[0]:-}
[ -n "$case_name" ] || e2e_fail "usage: orca.sh tab|size|run|slow"

# What Orca spoke, one utterance a line, from line $1 of its debug output on (default 1).
orca_spoken() {
    tail -n +"${1:-1}" "$ORCA_LOG" |
        sed -n "s/^[0-9:.]* - SPEECH OUTPUT: '\(.*\)'[[:space:]]*\(voice=[^ ]*[[:space:]]*\)\{0,1\}{.*}[[:space:]]*$/\1/p"
}
# A mark in Orca's output: what it speaks after it is what counts next.
orca_mark() { ORCA_MARK=$(($(wc -l <"$ORCA_LOG") + 1)); }
# What Orca spoke since the mark, its utterances joined by spaces into one line.
orca_speech() { orca_spoken "$ORCA_MARK" | tr '\n' ' ' | tr -s ' '; }
# Whether Orca has said each of the phrases since the mark, each a whole (not a part of a longer
# word); a * in one stands for any text. How Orca parts and orders what it says of a control
# is its own and changes between its versions (Orca 43: "Board size 8 spin button.", "Stop push
# button V." and "Stop animation."; Orca 48: "Board size spin button 8.", "Stop button." and
# "V Stop animation."); what it says is the program's, and the same.
orca_said() {
    local speech phrase
    speech=" $(orca_speech) "
    for phrase in "$@"; do
        # shellcheck disable=SC2053
        [[ $speech == *[^[:alnum:]]${phrase}[^[:alnum:]]* ]] || return 1
    done
}
orca_expect() {
    local seconds=$1
    shift
    # What it said, step by step, stays in the test's output (ctest -V), where the versions of
    # Orca can be set side by side.
    e2e_until "$seconds" orca_said "$@" && e2e_log "Orca said: $(orca_spoken "$ORCA_MARK" | sed 's/ *$//' | paste -sd '|' | sed 's/|/ | /g')" && return 0
    # Orca's whole debug output, for a look.
    mkdir -p "$E2E_ARTIFACTS" && cp "$ORCA_LOG" "$E2E_ARTIFACTS/$E2E_NAME.orca.log"
    e2e_fail "Orca did not say each of:"$'\n'"$(printf '  %s\n' "$@")"$'\n'"It said:"$'\n'"$(orca_spoken "$ORCA_MARK" | sed 's/^/  /')"
}
orca_never() {
    local phrase
    for phrase in "$@"; do
        orca_said "$phrase" && e2e_fail "Orca said \"$phrase\" ($(orca_spoken "$ORCA_MARK" | tr '\n' '|'))"
    done
    return 0
}
# Presses a key and waits for Orca's answer.
orca_key() {
    local key=$1
    shift
    orca_mark
    e2e_key "$key"
    orca_expect 20 "$@"
}

# The words Orca speaks for the roles, the AT-SPI library's names of them, which change
# between its versions ("push button" in 2.46, "button" in 2.56).
orca_roles() {
    local names
    mapfile -t names < <("$A11Y_PYTHON" "$(dirname "$0")/a11y.py" role PUSH_BUTTON SPIN_BUTTON \
        SLIDER CHECK_BOX TEXT SEPARATOR IMAGE NOTIFICATION) && [ "${#names[@]}" = 8 ] ||
        e2e_fail "cannot read the AT-SPI library's role names: ${names[*]}"
    button=${names[0]} spin_button=${names[1]} slider=${names[2]} check_box=${names[3]}
    text=${names[4]} separator=${names[5]} image=${names[6]} notification=${names[7]}
}

# Worked as a blind user works it, from the keyboard alone. Orca hears of a click late, after
# the focus that the click gave, and then takes the window for the place of the focus: a value
# the focused control changes next goes unsaid (seen: the size stepped from 8 to 7 after a click
# on the size edit, and Orca silent).
# From the board size to the speed bar, to speed $1 (0 or 100; a change from what it is), and
# back to the board size.
orca_set_speed() {
    orca_key Tab "Speed $slider"
    if [ "$1" = 0 ]; then orca_key Home "0"; else orca_key End "100"; fi
    orca_key shift+Tab "Board size" "$spin_button"
}

orca_roles
a11y_start_buses
a11y_start_orca
orca_mark
e2e_start_program "$E2E_PROGRAM"
e2e_activate || e2e_fail "could not give the window the focus"
orca_expect 30 "Board size" "$spin_button" "8" "From 1 to 16; the Up and Down keys change it."
e2e_log "the window opens on: Board size 8 $spin_button"

case $case_name in
tab)
    # Each control as Tab reaches it, its phrases parted by |: what the control is, and for the
    # run buttons their keys and hints.
    round=("Speed $slider 100" "Show text messages $check_box not checked"
        "Pause after a solution is found $check_box not checked"
        "Animate placements $check_box checked" "Size window to board $check_box checked"
        "Single step (manual mode) $check_box not checked" "Messages read only $text"
        "$separator Splitter bar" "Board $image|8 by 8 board; no queens."
        "Stop $button|V|Stop animation" "Pause $button|C or P|Pause animation"
        "Play $button|X|Start/continue animation" "Board size|$spin_button|8")
    for control in "${round[@]}"; do
        IFS='|' read -r -a phrases <<<"$control"
        orca_key Tab "${phrases[@]}"
    done
    # And back.
    for ((i = ${#round[@]} - 2; i >= 7; i--)); do
        IFS='|' read -r -a phrases <<<"${round[i]}"
        orca_key shift+Tab "${phrases[@]}"
    done
    # Space on the splitter bar is its hot spot: the board pane goes, and comes back.
    orca_board_gone() { ! e2e_board_is 8; }
    e2e_key space
    e2e_until 10 orca_board_gone || e2e_fail "Space on the splitter bar left the board"
    e2e_key space
    e2e_until 10 e2e_board_is 8 || e2e_fail "Space on the splitter bar again did not bring the board back"
    e2e_log "Tab reaches every control, the run buttons with their keys and the board with its description"
    ;;

size)
    for step in "Up 9" "Up 10" "Down 9" "Down 8" "Down 7"; do
        orca_key "${step% *}" "${step#* }"
    done
    # Up to 16, then a step more: nothing changes, nothing is said.
    for n in $(seq 8 16); do orca_key Up "$n"; done
    orca_mark
    e2e_key Up
    sleep 1
    orca_never 16 17
    e2e_log "the board size is a spin button, each step spoken as its value"
    ;;

run)
    orca_set_speed 0
    # One step at a time, each answered before the next: four keys at once, while Orca was
    # still busy with the focus, were now and then left unanswered and their values unsaid.
    for n in 7 6 5 4; do orca_key Down "$n"; done
    # Each change of the run state once, and nothing while the run plays.
    orca_key x "$notification Playing."
    orca_mark
    sleep 1
    orca_never "Playing." "Paused."
    orca_key c "$notification Paused."
    orca_key x "$notification Playing."
    orca_key v "$notification Stopped."
    # Paused on each solution, with its queens; the end with its count. The run keys work
    # from the check box as from any control.
    orca_set_speed 100
    orca_key Tab "Speed $slider 100"
    orca_key Tab "Show text messages $check_box not checked"
    orca_key Tab "Pause after a solution is found $check_box not checked"
    orca_key space "checked"
    orca_never "not checked"
    orca_key x "$notification Paused on solution 1: queens at row 1 column 2, row 2 column 4, row 3 column 1, row 4 column 3."
    orca_key x "$notification Paused on solution 2: queens at row 1 column 3, row 2 column 1, row 3 column 4, row 4 column 2."
    orca_key x "$notification Done. Solutions found: 2."
    orca_key space "not checked"
    # The board with the focus: spoken with its description when Tab reaches it, and again as
    # it stands after a pause, a stop and at the end.
    orca_key shift+Tab "Show text messages $check_box not checked"
    orca_key shift+Tab "Speed $slider 100"
    orca_key Home "0"
    # Tab by Tab, each answered before the next: Orca, behind with the focus, passes over the
    # controls the focus has left.
    orca_answered() { orca_spoken "$ORCA_MARK" | grep -qvx 'tab *'; }
    for ((i = 0; i < 12; i++)); do
        orca_mark
        e2e_key Tab
        e2e_until 10 orca_answered || e2e_fail "Orca did not answer Tab: $(orca_speech)"
        orca_said "Board $image" && break
    done
    orca_expect 10 "Board $image" "4 by 4 board; queen*"
    orca_key x "$notification Playing."
    sleep 1
    orca_key c "$notification Paused. 4 by 4 board; queen*"
    orca_key x "$notification Playing."
    sleep 1
    orca_key v "$notification Stopped. 4 by 4 board; queen*"
    orca_key x "$notification Playing."
    orca_expect 40 "$notification Done. Solutions found: 2. 4 by 4 board; queen*"
    e2e_log "a run is heard: playing, paused, stopped, each solution it pauses on, its end"
    ;;

slow)
    # The longest step delay, 100 ms, for a run that lasts: Orca asks the program a dozen
    # questions for each thing it speaks, and each one waited for the end of a step before.
    orca_set_speed 0
    orca_key x "$notification Playing."
    # An answer within a few steps, not after dozens: the bound is there to tell the two apart,
    # not to time Orca (bench/a11y measures that).
    for text in "Speed $slider 0" "Show text messages $check_box not checked"; do
        orca_mark
        e2e_key Tab
        e2e_until 3 orca_said "$text" ||
            e2e_fail "Orca did not answer Tab with \"$text\" within 3 s of a run at speed 0: $(orca_spoken "$ORCA_MARK" | tr '\n' '|')"
    done
    orca_key v "$notification Stopped."
    e2e_log "during a run at speed 0 Orca answers at once"
    ;;

*) e2e_fail "no such case: $case_name" ;;
esac

# Orca goes before the close. While it listens to the keyboard, Qt hands every key to it first
# and waits for its answer with a copy of the key; the Alt of Alt+F4 is still waiting when the
# program ends, and Qt 6.4 leaves that copy unfreed, which the sanitizer build reports.
kill -KILL "$ORCA_PID" 2>/dev/null
wait "$ORCA_PID" 2>/dev/null
ORCA_PID=""
sleep 1
e2e_close_and_expect_exit
e2e_log "passed"
