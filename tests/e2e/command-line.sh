#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# The command line, one case a call (the version the program must print follows the case):
#   help        -h and --help print the usage, with the keys and the manual, and end with 0
#   version     -v and --version print "varnholt VERSION" and end with 0
#   lost-output --help and --version with standard output closed or full: one line on
#               standard error and exit code 1, not a success that said nothing
#   refused     anything that is neither the program's nor Qt's is refused with one line on
#               standard error and exit code 2; a word with bytes a terminal would act on is
#               shown with those bytes escaped
#   no-display  without DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM the program says so in
#               one line and ends with 1, where Qt would abort; so it does when they name a
#               display where no server runs, and that line is all it writes (none of Qt's)
#   platform-plugin  (the folder of a platform plugin that cannot be loaded follows the
#               version) a platform plugin that Qt finds and cannot load, and a platform that
#               has no plugin: one line that says which and why, nothing of Qt's, exit code 1
#   offscreen   on Qt's offscreen platform (no screen, no notification area) the error box
#               only writes its line, and the program ends with 1 without waiting for an OK
#   qt-options  (in an X server with a notification area) Qt's own options reach Qt: the
#               window opens on the display that -display names, also with DISPLAY unset
#   scale-factor  (in an X server with a notification area) a QT_SCALE_FACTOR that can show
#               no window (0, below it, infinite, not a number) is left out with one line: the
#               window opens at its size unscaled, and a close ends the program with 0
# The cases without an X server are run with no display in the environment.
source "$(dirname "$0")/lib.sh"

case_name=${E2E_ARGS[0]:-}
version=${E2E_ARGS[1]:-}
program_name=$(basename "$E2E_PROGRAM")

# Runs the program with no display at all and whatever else is given as `env` arguments before
# a "--"; sets RC, OUT (standard output) and ERR (standard error). A program that hangs is
# stopped after 30 s (exit code 124).
e2e_run() {
    local settings=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do settings+=("$1"); shift; done
    shift
    timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${settings[@]}" \
        "$E2E_PROGRAM" "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err"
    RC=$?
    OUT=$(cat "$E2E_TMP/out")
    ERR=$(cat "$E2E_TMP/err")
}

# The lines of ERR that the program wrote under its name (Qt may add warnings of its own).
e2e_own_lines() { awk -v start="$program_name: " 'index($0, start) == 1' "$E2E_TMP/err"; }

# Expects the program's one error line (see e2e_expect_one_error_line) to be all of ERR.
e2e_expect_only_line() {
    e2e_expect_one_error_line "$@"
    [ "$ERR" = "$(e2e_own_lines)" ] || e2e_fail "$3: more than the program's line on standard error: $ERR"
}

# Expects exit code $1 and exactly one line of the program's own on standard error, which
# contains $2, and nothing on standard output.
e2e_expect_one_error_line() {
    local rc=$1 contains=$2 what=$3 lines
    [ "$RC" = "$rc" ] || e2e_fail "$what: exit code $RC, expected $rc (stderr: $ERR)"
    [ -z "$OUT" ] || e2e_fail "$what: printed \"$OUT\" on standard output"
    lines=$(e2e_own_lines)
    [ "$(grep -c . <<<"$lines")" = 1 ] || e2e_fail "$what: expected one error line, got: $ERR"
    [[ $lines == *"$contains"* ]] || e2e_fail "$what: the error line \"$lines\" does not name \"$contains\""
    e2e_log "$what: $lines"
}

case "$case_name" in
help)
    for option in --help -h "-style Fusion --help" "--version --help"; do
        # shellcheck disable=SC2086 # the cases are word lists
        e2e_run -- $option
        [ "$RC" = 0 ] || e2e_fail "$option: exit code $RC, expected 0 (stderr: $ERR)"
        [ -z "$ERR" ] || e2e_fail "$option: wrote \"$ERR\" on standard error"
        [[ $OUT == "Usage: varnholt"* ]] || e2e_fail "$option: the usage does not begin with \"Usage: varnholt\""
        for word in Play Pause Stop "man varnholt"; do
            [[ $OUT == *"$word"* ]] || e2e_fail "$option: the usage does not mention \"$word\""
        done
        # Each run key is listed with its button.
        grep -Eq '^ +X, .* Play' <<<"$OUT" && grep -Eq '^ +C, P, .* Pause' <<<"$OUT" &&
            grep -Eq '^ +V, .* Stop' <<<"$OUT" || e2e_fail "$option: the usage does not list the keys"
    done
    e2e_log "passed: the usage, exit code 0, no display needed"
    ;;
version)
    [ -n "$version" ] || e2e_fail "no version given"
    for option in --version -v; do
        e2e_run -- "$option"
        [ "$RC" = 0 ] || e2e_fail "$option: exit code $RC, expected 0"
        [ "$OUT" = "varnholt $version" ] || e2e_fail "$option: printed \"$OUT\", expected \"varnholt $version\""
        [ -z "$ERR" ] || e2e_fail "$option: wrote \"$ERR\" on standard error"
    done
    e2e_log "passed: varnholt $version"
    ;;
lost-output)
    for option in --help --version; do
        for where in closed /dev/full; do
            if [ "$where" = closed ]; then
                env -u DISPLAY -u WAYLAND_DISPLAY "$E2E_PROGRAM" "$option" >&- 2>"$E2E_TMP/err"
            else
                env -u DISPLAY -u WAYLAND_DISPLAY "$E2E_PROGRAM" "$option" >/dev/full 2>"$E2E_TMP/err"
            fi
            RC=$? OUT="" ERR=$(cat "$E2E_TMP/err")
            e2e_expect_one_error_line 1 "standard output" "$option, standard output $where"
        done
    done
    e2e_log "passed: exit code 1 and one line when the answer is lost"
    ;;
refused)
    # What is refused, and how the line names it.
    while IFS='|' read -r arguments named; do
        # shellcheck disable=SC2086
        e2e_run -- $arguments
        e2e_expect_one_error_line 2 "$named" "$arguments"
    done <<'EOF'
--bogus|'--bogus'
--bogus=1|'--bogus'
-x|'-x'
stray|'stray'
-style Fusion stray|'stray'
-platform|-platform
--version=2|--version
--bogus --help|'--bogus'
-sync|'-sync'
EOF
    # Words with bytes that a terminal would take as commands (escape sequences, a C1 control
    # in UTF-8, an invalid byte), as printf's %b reads them, and as the line shows them.
    while IFS='|' read -r word named; do
        e2e_run -- "$(printf '%b' "$word")"
        e2e_expect_one_error_line 2 "$named" "$word"
        ! LC_ALL=C grep -q $'[\x01-\x1f\x7f]' <<<"$(e2e_own_lines)" ||
            e2e_fail "$word: the error line holds a control character"
    done <<'EOF'
--x\033[31mred|'--x\x1b[31mred'
--\033]0;title\007=1|'--\x1b]0;title\x07'
--a\0302\0233b|'--a\xc2\x9bb'
--\0377x|'--\xffx'
--caf\0303\0251|'--café'
--it's|'--it\'s'
str\007ay|'str\x07ay'
EOF
    e2e_log "passed: each refused with exit code 2"
    ;;
no-display)
    # After -style, --help is the name of a style, not a question; Qt will take it.
    for arguments in "" "-style Fusion" "-style --help"; do
        # shellcheck disable=SC2086
        e2e_run -- $arguments
        e2e_expect_only_line 1 "DISPLAY" "no display, arguments \"$arguments\""
    done
    # A display where no server runs: Qt would abort (exit code 134).
    dead=4242
    while [ -e "/tmp/.X11-unix/X$dead" ] || [ -e "/tmp/.X$dead-lock" ]; do dead=$((dead + 1)); done
    while IFS='|' read -r how named; do
        # shellcheck disable=SC2086
        e2e_run ${how//DEAD/$dead}
        e2e_expect_only_line 1 "no display to show the window on: cannot open ${named//DEAD/$dead}." \
            "no server at the display, \"$how\""
    done <<'EOF'
DISPLAY=:DEAD --|DISPLAY ':DEAD'
DISPLAY=:DEAD -- -style Fusion|DISPLAY ':DEAD'
-- -display :DEAD|-display ':DEAD'
WAYLAND_DISPLAY=no-compositor-here --|WAYLAND_DISPLAY 'no-compositor-here'
EOF
    e2e_log "passed: exit code 1 and one line"
    ;;
platform-plugin)
    plugins=${E2E_ARGS[2]:-}
    [ -d "$plugins" ] || e2e_fail "no folder of the unloadable platform plugin given"
    # How the platform is named | what the line says after the program's name. The plugin's
    # file and the library it misses are named in the loader's words, which differ between
    # releases; that both are named is checked below.
    while IFS='|' read -r how says; do
        # shellcheck disable=SC2086
        e2e_run ${how//PLUGINS/$plugins}
        e2e_expect_only_line 1 "$program_name: $says" "\"$how\""
        if [[ $says == "cannot load"* ]]; then
            [[ $ERR == *"$plugins/"*"libe2e-missing-library.so"* ]] ||
                e2e_fail "\"$how\": the line does not name the plugin's file and the library it misses"
        fi
    done <<'EOF'
QT_QPA_PLATFORM_PLUGIN_PATH=PLUGINS QT_QPA_PLATFORM=unloadable --|cannot load Qt's platform plugin 'unloadable': 
QT_QPA_PLATFORM_PLUGIN_PATH=PLUGINS QT_QPA_PLATFORM=UNLOADABLE:arg=1 --|cannot load Qt's platform plugin 'UNLOADABLE': 
QT_QPA_PLATFORM_PLUGIN_PATH=PLUGINS DISPLAY=:0 -- -platform unloadable|cannot load Qt's platform plugin 'unloadable': 
-- -platformpluginpath PLUGINS -platform unloadable|cannot load Qt's platform plugin 'unloadable': 
QT_QPA_PLATFORM=no-such-platform --|Qt has no platform plugin 'no-such-platform'.
EOF
    e2e_log "passed: what failed in one line, exit code 1"
    ;;
offscreen)
    for how in "QT_QPA_PLATFORM=offscreen --" "-- -platform offscreen"; do
        # shellcheck disable=SC2086
        e2e_run $how
        e2e_expect_one_error_line 1 "$program_name: Cannot create Shell Notification Icon. " "$how"
    done
    e2e_log "passed: the error line, no box waited for, exit code 1"
    ;;
qt-options)
    display=$DISPLAY
    # -display gives the X server that the environment no longer names; -style, -reverse and
    # -qwindowgeometry are taken by Qt, not refused.
    e2e_start env -u DISPLAY "$E2E_PROGRAM" -display "$display" -style Fusion -reverse \
        -qwindowgeometry 556x341+10+10
    E2E_WIN=$(e2e_wait_window "$E2E_PID" "$E2E_TITLE" NORMAL 20) ||
        e2e_fail "no main window appeared with Qt's options (stderr: $(cat "$E2E_TMP/program.err"))"
    [ -z "$(e2e_error_lines "$program_name")" ] ||
        e2e_fail "the program wrote errors: $(e2e_error_lines "$program_name")"
    e2e_close_and_expect_exit
    e2e_log "passed"
    ;;
scale-factor)
    e2e_unscaled() { e2e_geometry "$E2E_WIN" && [ "${GW}x${GH}" = 556x341 ]; }
    for factor in 0 -1.5 inf nan; do
        e2e_start env QT_SCALE_FACTOR="$factor" "$E2E_PROGRAM"
        E2E_WIN=$(e2e_wait_window "$E2E_PID" "$E2E_TITLE" NORMAL 20) ||
            e2e_fail "QT_SCALE_FACTOR $factor: no main window appeared (stderr: $(cat "$E2E_TMP/program.err"))"
        e2e_until 5 e2e_unscaled ||
            e2e_fail "QT_SCALE_FACTOR $factor: client area ${GW:-?}x${GH:-?}, expected 556x341 unscaled"
        lines=$(e2e_error_lines "$program_name")
        [ "$lines" = "$program_name: QT_SCALE_FACTOR '$factor' is not a scale factor (a finite number above 0); it is left out." ] ||
            e2e_fail "QT_SCALE_FACTOR $factor: the program wrote \"$lines\""
        e2e_close_and_expect_exit
        : >"$E2E_TMP/program.err"
    done
    e2e_log "passed"
    ;;
*)
    e2e_fail "unknown case \"$case_name\""
    ;;
esac
