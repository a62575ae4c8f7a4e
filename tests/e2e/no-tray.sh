#!/usr/bin/env bash
# Without a notification area the window cannot be created: the program shows the error box
# "Cannot create Shell Notification Icon." titled with its file name, shows no main window,
# and ends with exit code 0 once the box is dismissed with Return.
source "$(dirname "$0")/lib.sh"

xdotool search --class trayer >/dev/null 2>&1 && e2e_fail "this test wants no notification area"

e2e_start "$E2E_PROGRAM"
program_name=$(basename "$E2E_PROGRAM")
box=$(e2e_wait_window "$E2E_PID" "$program_name" DIALOG 20) ||
    e2e_fail "no error box titled \"$program_name\" appeared"
[ -z "$(e2e_windows "$E2E_PID" "$E2E_TITLE" NORMAL)" ] || e2e_fail "the main window was shown"

e2e_box_reads "$box" "Cannot create Shell Notification Icon." "$program_name" ||
    e2e_fail "the error box does not read \"Cannot create Shell Notification Icon.\""
# The comparison tells texts apart: the same box without its full stop looks different.
! e2e_box_reads "$box" "Cannot create Shell Notification Icon" "$program_name" ||
    e2e_fail "the box comparison cannot tell a missing full stop"

e2e_activate "$box" || e2e_fail "could not give the error box the focus"
e2e_key Return
e2e_wait_exit "$E2E_PID"
[ "$E2E_RC" = 0 ] || e2e_fail "exit code $E2E_RC after the error box, expected 0"
[ -z "$(e2e_windows "$E2E_PID" "$E2E_TITLE" NORMAL)" ] || e2e_fail "the main window was shown"
e2e_log "passed: ended with exit code 0 after the box"
