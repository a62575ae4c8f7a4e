#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# Without a notification area the window cannot be created: the program shows the error box
# "Cannot create Shell Notification Icon." titled with its file name, with a few words below
# on how to get a notification area, writes the same as one line to standard error, shows no
# main window, and ends with exit code 1 (it failed to start) once the box is dismissed with
# Return.
source "$(dirname "$0")/lib.sh"

xdotool search --class trayer >/dev/null 2>&1 && e2e_fail "this test wants no notification area"

e2e_start "$E2E_PROGRAM"
program_name=$(basename "$E2E_PROGRAM")
box=$(e2e_wait_window "$E2E_PID" "$program_name" DIALOG 20) ||
    e2e_fail "no error box titled \"$program_name\" appeared"
[ -z "$(e2e_windows "$E2E_PID" "$E2E_TITLE" NORMAL)" ] || e2e_fail "the main window was shown"

# The line on standard error is written before the box is shown; it carries both texts.
message="Cannot create Shell Notification Icon."
mapfile -t lines < <(e2e_error_lines "$program_name")
[ "${#lines[@]}" = 1 ] || e2e_fail "${#lines[@]} error lines on standard error, expected 1"
prefix="$program_name: $message "
[[ ${lines[0]} == "$prefix"* ]] || e2e_fail "the error line reads \"${lines[0]}\""
advice=${lines[0]#"$prefix"}
[[ $advice == *gnome-shell-extension-appindicator* ]] ||
    e2e_fail "the advice does not name the package that brings notification-area icons to GNOME: \"$advice\""
e2e_log "standard error: ${lines[0]}"

e2e_box_reads "$box" "$message" "$program_name" "$advice" ||
    e2e_fail "the error box does not read \"$message\" with the advice below it"
# The comparison tells texts apart: the box without its full stop, and without the advice,
# looks different.
! e2e_box_reads "$box" "Cannot create Shell Notification Icon" "$program_name" "$advice" ||
    e2e_fail "the box comparison cannot tell a missing full stop"
! e2e_box_reads "$box" "$message" "$program_name" ||
    e2e_fail "the box comparison cannot tell a missing informative text"

e2e_activate "$box" || e2e_fail "could not give the error box the focus"
e2e_key Return
e2e_wait_exit "$E2E_PID"
[ "$E2E_RC" = 1 ] || e2e_fail "exit code $E2E_RC after the error box, expected 1"
[ -z "$(e2e_windows "$E2E_PID" "$E2E_TITLE" NORMAL)" ] || e2e_fail "the main window was shown"
e2e_log "passed: ended with exit code 1 after the box"
