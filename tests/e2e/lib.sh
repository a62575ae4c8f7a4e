# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# Shared helpers of the end-to-end tests: the real program in a real X server, driven from
# outside with xdotool, looked at with xwininfo, xprop and screenshots.
#
# Every script runs inside tests/support/xvfb-run-test, which owns the X server, the
# notification area and the window manager. What a script starts here (the program and its
# watchdogs) is stopped here, by process id, when the script ends.
#
# Arguments every script takes (CMake passes them):
#   --program PATH     the program under test
#   --testhooks PATH   the same program with the test-only hooks of TestHooks.cpp
#   --reference-box PATH  the standard error box with a given text (ReferenceBox.cpp)
#   --burst PATH       actions sent to a window in one write to the X server
#                      (tests/support/XBurst.cpp)
#   --pictures DIR     resources/pictures, the pictures the board must show
#   --name NAME        the test's name, for the files kept when it fails
#   --wm               a window manager was started: wait until it manages windows
#   --tray PATH        a notification area was started: wait until it takes icons, asking
#                      PATH (tests/support/TrayReady.cpp)
#   --keep-loaded PATH the sanitizer build's library that keeps what the program loads
#                      loaded until it exits (tests/support/KeepLoaded.cpp): preloaded into
#                      the programs e2e_start starts, after the sanitizer runtime
# Anything after them is left in E2E_ARGS.

set -uo pipefail

E2E_PROGRAM="" E2E_TESTHOOKS="" E2E_REFERENCE_BOX="" E2E_BURST="" E2E_PICTURES=""
E2E_NAME=$(basename "$0" .sh)
E2E_WANT_WM=0
E2E_TRAY_READY=""
E2E_KEEP_LOADED=""
E2E_ARGS=()
while [ $# -gt 0 ]; do
    case "$1" in
    --program) E2E_PROGRAM=$2; shift 2 ;;
    --testhooks) E2E_TESTHOOKS=$2; shift 2 ;;
    --reference-box) E2E_REFERENCE_BOX=$2; shift 2 ;;
    --burst) E2E_BURST=$2; shift 2 ;;
    --pictures) E2E_PICTURES=$2; shift 2 ;;
    --name) E2E_NAME=$2; shift 2 ;;
    --wm) E2E_WANT_WM=1; shift ;;
    --tray) E2E_TRAY_READY=$2; shift 2 ;;
    --keep-loaded) E2E_KEEP_LOADED=$2; shift 2 ;;
    *) E2E_ARGS+=("$1"); shift ;;
    esac
done

E2E_TMP=$(mktemp -d)
# Qt wants a private runtime folder; one of the test's own keeps its warning out of the log.
export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
E2E_ARTIFACTS=${E2E_ARTIFACTS:-$PWD/e2e-artifacts}
E2E_PIDS=()
E2E_PID=""
E2E_RC=""
E2E_EXIT_MS=""
E2E_CLOSE_AT=""

# The window's title, and the program file's name, which titles the error box.
E2E_TITLE="Varnholt"

# How long a closed program may take to end. The slowest case is a run with the speed bar at
# 0: the close waits for the event in progress (its 100 ms step delay) and one 10 ms pass of
# a pause wait, then the search unwinds and the window goes. bench/startup measures the real
# figures (well under 0.2 s); the bound leaves room for a loaded machine and the sanitizer
# build, and is there to catch a program that never ends, not to time it.
E2E_EXIT_BOUND=${E2E_EXIT_BOUND:-5}

# Where the controls are, in the window's client coordinates: the stored layout, with the
# left pane 226 wide and the board panel after the 7-pixel splitter bar and its own 1-pixel
# border.
E2E_STOP=(19 35)
E2E_PAUSE=(47 35)
E2E_PLAY=(75 35)
E2E_SIZE_EDIT=(110 35)
E2E_SIZE_UP=(128 30)
E2E_SPEED=(181 34)
E2E_CHK_TEXT=(16 73)
E2E_CHK_PAUSE_SOLUTION=(16 97)
E2E_CHK_SINGLE_STEP=(16 169)
E2E_BOARD_X=234
E2E_BOARD_Y=1
E2E_SQUARE=40

e2e_log() { echo "e2e[$E2E_NAME]: $*"; }

e2e_cleanup() {
    local i
    # Only the script itself cleans up: a subshell (a watchdog) that a signal ends before it
    # has dropped the inherited exit trap would remove the files the script still uses.
    [ "$BASHPID" = "$$" ] || return 0
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do kill "${E2E_PIDS[i]}" 2>/dev/null; done
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do wait "${E2E_PIDS[i]}" 2>/dev/null; done
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

# Ends the test as failed, keeping a screenshot and the program's output for a look.
e2e_fail() {
    echo "FAIL[$E2E_NAME]: $*" >&2
    local kept="$E2E_ARTIFACTS/$E2E_NAME"
    rm -rf "$kept" && mkdir -p "$kept"
    # The screen now, and the pictures the test compared last.
    cp "$E2E_TMP"/*.png "$kept/" 2>/dev/null
    import -window root "$kept/screen-at-failure.png" 2>/dev/null
    echo "  screenshot and compared pictures: $kept/" >&2
    local output
    for output in program.log program.err; do
        if [ -s "$E2E_TMP/$output" ]; then
            echo "  $output:" >&2
            sed 's/^/    /' "$E2E_TMP/$output" >&2
        fi
    done
    exit 1
}

e2e_require() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || e2e_fail "needs $tool"
    done
}
e2e_require xdotool xprop xwininfo import convert compare timeout
[ -x "$E2E_PROGRAM" ] || e2e_fail "no program given (--program)"
if [ -n "$E2E_KEEP_LOADED" ]; then
    [ -r "$E2E_KEEP_LOADED" ] || e2e_fail "cannot read $E2E_KEEP_LOADED (--keep-loaded)"
    # The sanitizer runtime must be the first library loaded: the program's own.
    E2E_PRELOAD=$(ldd "$E2E_PROGRAM" | awk '$1 ~ /^libasan\.so/ { print $3 }')
    [ -n "$E2E_PRELOAD" ] || e2e_fail "--keep-loaded, but $E2E_PROGRAM has no sanitizer runtime"
    E2E_PRELOAD="$E2E_PRELOAD:$E2E_KEEP_LOADED"
fi

# Openbox names itself on the root window before it manages windows; a window mapped in
# between may never be shown. The desktop properties and the client list come last.
e2e_wm_ready() {
    local props
    props=$(xprop -root _NET_SUPPORTING_WM_CHECK _NET_CLIENT_LIST _NET_WORKAREA 2>/dev/null)
    grep -q '^_NET_SUPPORTING_WM_CHECK(WINDOW): window id' <<<"$props" &&
        grep -q '^_NET_CLIENT_LIST(WINDOW)' <<<"$props" &&
        grep -q '^_NET_WORKAREA(CARDINAL)' <<<"$props"
}

e2e_now_ms() {
    local now=${EPOCHREALTIME//[.,]/}
    echo $((now / 1000))
}

# Runs a command until it succeeds or the time (seconds, may be fractional) is up.
e2e_until() {
    local seconds=$1
    shift
    local deadline
    deadline=$(($(e2e_now_ms) + $(awk -v s="$seconds" 'BEGIN { print int(s * 1000) }')))
    while :; do
        "$@" && return 0
        [ "$(e2e_now_ms)" -ge "$deadline" ] && return 1
        sleep 0.05
    done
}

# Starts a program in the background; E2E_PID is its process id. Its standard output goes to
# program.log, its standard error to program.err.
e2e_start() {
    if [ -n "$E2E_KEEP_LOADED" ]; then
        local -x LD_PRELOAD=$E2E_PRELOAD
    fi
    "$@" >>"$E2E_TMP/program.log" 2>>"$E2E_TMP/program.err" &
    E2E_PID=$!
    E2E_PIDS+=("$E2E_PID")
}

# The lines the program wrote to standard error under its own name ("$1: ..."), as its error
# boxes write them; Qt's own warnings are left out.
e2e_error_lines() { awk -v start="$1: " 'index($0, start) == 1' "$E2E_TMP/program.err" 2>/dev/null; }

e2e_alive() { [ -d "/proc/$1" ] && ! grep -q '^[^)]*) Z' "/proc/$1/stat" 2>/dev/null; }

# Exact reads of a window's properties (xdotool's name search ignores case).
e2e_window_name() { xprop -id "$1" WM_NAME 2>/dev/null | sed -n 's/^WM_NAME([^)]*) = "\(.*\)"$/\1/p'; }
e2e_window_type() { xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | sed -n 's/^[^=]*= //p'; }
e2e_window_pid() { xprop -id "$1" _NET_WM_PID 2>/dev/null | sed -n 's/^[^=]*= //p'; }

# The visible top-level windows of process $1 titled exactly $2 whose first window type
# matches $3 (NORMAL, DIALOG).
e2e_windows() {
    local pid=$1 title=$2 type=$3 w
    for w in $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null); do
        [ "$(e2e_window_name "$w")" = "$title" ] || continue
        [ "$(e2e_window_pid "$w")" = "$pid" ] || continue
        [[ $(e2e_window_type "$w") == _NET_WM_WINDOW_TYPE_$type* ]] || continue
        echo "$w"
    done
}

e2e_find_window_once() {
    local found
    found=$(e2e_windows "$@" | head -n1)
    [ -n "$found" ] || return 1
    E2E_FOUND=$found
}

# Waits for a visible window of the program (see e2e_windows) and prints its id.
e2e_wait_window() {
    local pid=$1 title=$2 type=$3 seconds=${4:-20}
    E2E_FOUND=""
    e2e_until "$seconds" e2e_find_window_once "$pid" "$title" "$type" || return 1
    echo "$E2E_FOUND"
}

# Starts the program, waits for its main window and its first board on the screen.
# Sets E2E_PID and E2E_WIN.
e2e_start_program() {
    e2e_start "$@"
    E2E_WIN=$(e2e_wait_window "$E2E_PID" "$E2E_TITLE" NORMAL 20) ||
        e2e_fail "no main window titled \"$E2E_TITLE\" appeared"
    e2e_until 10 e2e_board_is 8 || e2e_fail "the first 8 x 8 board was not drawn"
}

# Client geometry of window $1: GX GY (absolute), GW GH.
e2e_geometry() {
    local info
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    GX=$(awk '/Absolute upper-left X:/ {print $NF}' <<<"$info")
    GY=$(awk '/Absolute upper-left Y:/ {print $NF}' <<<"$info")
    GW=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
    GH=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
}

# The window manager's frame around window $1: FL FR FT FB (0 without a window manager).
e2e_frame_extents() {
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^[^=]*= //p' | tr -d ' ')
    IFS=, read -r FL FR FT FB <<<"${extents:-0,0,0,0}"
}

e2e_screen_size() {
    read -r SW SH < <(xdotool getdisplaygeometry)
}

e2e_has_wm() { [ "$E2E_WANT_WM" = 1 ]; }

# A left click at client coordinates of the main window. The pointer is parked in the
# screen's corner afterwards, so that no tool tip opens over what the test looks at.
e2e_click() { xdotool mousemove --window "$E2E_WIN" "$1" "$2" click 1 mousemove 0 0; }

# Gives the main window the keyboard focus through the window manager.
e2e_activate() { timeout 5 xdotool windowactivate --sync "${1:-$E2E_WIN}" >/dev/null 2>&1; }

# Keys to the focused window through the X test extension (so that the window manager's
# bindings see them too). Never `key --window`: it sends synthetic events that neither the
# window manager nor, for modifiers, most programs honour, and a failure half-way leaves keys
# down in the server.
e2e_key() { xdotool key --delay 20 "$@"; }

# The speed bar: the step delay is 100 - position milliseconds. Home/End reach the ends and
# each Right adds 1.
e2e_set_speed() {
    e2e_click "${E2E_SPEED[@]}"
    if [ "$1" -ge 100 ]; then
        e2e_key End
    else
        e2e_key Home
        [ "$1" -gt 0 ] && xdotool key --repeat "$1" --delay 5 Right
    fi
    sleep 0.2
}

e2e_shot() { import -window root "$1"; }

# Number of pixels that differ between a region of screenshot $1 (client x $2, y $3 of the
# main window, geometry from the last e2e_geometry) and picture $4.
e2e_region_diff() {
    local shot=$1 x=$2 y=$3 picture=$4 size
    size=$(identify -format '%wx%h' "$picture")
    convert "$shot" -crop "${size}+$((GX + x))+$((GY + y))" +repage png:- |
        compare -metric AE - "$picture" null: 2>&1
}

# An empty N x N board as the pictures draw it: light top-left square, colours alternating.
e2e_empty_board() {
    local n=$1 out="$E2E_TMP/empty-$1.png"
    if [ ! -f "$out" ]; then
        convert \( "$E2E_PICTURES/imgWhiteSquare.bmp" "$E2E_PICTURES/imgBlackSquare.bmp" +append \) \
            \( "$E2E_PICTURES/imgBlackSquare.bmp" "$E2E_PICTURES/imgWhiteSquare.bmp" +append \) \
            -append "$E2E_TMP/tile.png" &&
            convert -size "$((n * E2E_SQUARE))x$((n * E2E_SQUARE))" "tile:$E2E_TMP/tile.png" \
                -depth 8 "PNG24:$out"
    fi
    echo "$out"
}

# The board region (N x N squares) of screenshot $1, written to $3.
e2e_board_crop() {
    local shot=$1 n=$2 out=$3 side=$(($2 * E2E_SQUARE))
    convert "$shot" -crop "${side}x${side}+$((GX + E2E_BOARD_X))+$((GY + E2E_BOARD_Y))" +repage \
        -depth 8 "PNG24:$out"
}

# Whether the screen shows the main window with an empty N x N board, drawn whole.
e2e_board_is() {
    local n=$1 shot="$E2E_TMP/board-check.png"
    e2e_geometry "$E2E_WIN" && e2e_shot "$shot" || return 1
    e2e_board_crop "$shot" "$n" "$E2E_TMP/board-crop.png" &&
        [ "$(compare -metric AE "$E2E_TMP/board-crop.png" "$(e2e_empty_board "$n")" null: 2>&1)" = 0 ]
}

# Takes a screenshot of the board only (N x N), into $2.
e2e_board_shot() {
    local shot="$E2E_TMP/board-shot.png"
    e2e_geometry "$E2E_WIN" && e2e_shot "$shot" && e2e_board_crop "$shot" "$1" "$2"
}

e2e_images_differ() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" != 0 ]; }

# Waits until the board (N x N) looks different from picture $2.
e2e_board_changed_from() {
    e2e_board_shot "$1" "$E2E_TMP/board-now.png" && e2e_images_differ "$E2E_TMP/board-now.png" "$2"
}

# Whether the 8 x 8 board stays as it is for $1 seconds.
e2e_board_still_for() {
    e2e_board_shot 8 "$E2E_TMP/still-a.png" || return 1
    sleep "$1"
    e2e_board_shot 8 "$E2E_TMP/still-b.png" || return 1
    ! e2e_images_differ "$E2E_TMP/still-a.png" "$E2E_TMP/still-b.png"
}

# What the N x N board in screenshot $1 shows, one line a row: "." an empty square, "Q" a
# queen, "?" a square that is neither picture of its colour (drawn wrong or not at all).
e2e_read_board() {
    local shot=$1 n=$2 dir="$E2E_TMP/tiles" light dark queen_light queen_dark
    rm -rf "$dir" && mkdir -p "$dir"
    e2e_board_crop "$shot" "$n" "$dir/board.png" || return 1
    convert "$dir/board.png" -crop "${E2E_SQUARE}x${E2E_SQUARE}" +repage -depth 8 \
        "PNG24:$dir/t%03d.png" || return 1
    read -r light dark queen_light queen_dark < <(identify -format '%# ' \
        "$E2E_PICTURES/imgWhiteSquare.bmp" "$E2E_PICTURES/imgBlackSquare.bmp" \
        "$E2E_PICTURES/imgQueenOnWhite2.bmp" "$E2E_PICTURES/imgQueenOnBlack2.bmp")
    local i=0 line="" hash
    while read -r hash; do
        if (((i / n + i % n) % 2 == 0)); then
            case $hash in "$light") line+=. ;; "$queen_light") line+=Q ;; *) line+='?' ;; esac
        else
            case $hash in "$dark") line+=. ;; "$queen_dark") line+=Q ;; *) line+='?' ;; esac
        fi
        i=$((i + 1))
        if ((i % n == 0)); then
            echo "$line"
            line=""
        fi
    done < <(identify -format '%#\n' "$dir"/t*.png)
    [ "$i" = $((n * n)) ]
}

# Checks on what e2e_read_board read.
e2e_board_well_drawn() { ! grep -q '?' <<<"$1"; }
# The search places one queen a row; at no time does a row show two.
e2e_board_one_per_row() { ! grep -q 'Q.*Q' <<<"$1"; }
e2e_board_queens() { tr -cd Q <<<"$1" | wc -c; }
# N queens, none attacking another.
e2e_board_is_solution() {
    local rows cols=() r c n
    mapfile -t rows <<<"$1"
    n=${#rows[@]}
    for ((r = 0; r < n; r++)); do
        c=${rows[r]%%Q*}
        [ "${#c}" -lt "$n" ] || return 1
        cols[r]=${#c}
    done
    local a b
    for ((a = 0; a < n; a++)); do
        for ((b = a + 1; b < n; b++)); do
            [ "${cols[a]}" != "${cols[b]}" ] || return 1
            [ $((cols[a] - cols[b])) != $((a - b)) ] && [ $((cols[a] - cols[b])) != $((b - a)) ] ||
                return 1
        done
    done
    e2e_board_one_per_row "$1"
}

# Square (row, col) of the board in screenshot $1 matches picture $4 exactly.
e2e_square_is() {
    local shot=$1 row=$2 col=$3 picture=$4
    [ "$(e2e_region_diff "$shot" $((E2E_BOARD_X + col * E2E_SQUARE)) \
        $((E2E_BOARD_Y + row * E2E_SQUARE)) "$picture")" = 0 ]
}

# Asks the window manager to close the main window, as the user's Alt+F4 does: the program
# gets WM_DELETE_WINDOW.
e2e_close() {
    e2e_activate "$E2E_WIN" || e2e_fail "could not give the window the focus to close it"
    E2E_CLOSE_AT=$(e2e_now_ms)
    # No delay: xdotool's pause between the key strokes would count as the program's time.
    xdotool key --delay 0 alt+F4
}

# Waits for process $1 to end, at most $2 seconds (default E2E_EXIT_BOUND); a process still
# running then is killed. Sets E2E_RC and E2E_EXIT_MS (from the last close request, or from
# the call of this function).
e2e_wait_exit() {
    local pid=$1 bound=${2:-$E2E_EXIT_BOUND} start fired="$E2E_TMP/watchdog-fired"
    rm -f "$fired"
    start=${E2E_CLOSE_AT:-$(e2e_now_ms)}
    E2E_CLOSE_AT=""
    # The watchdog takes its sleep along when it is stopped: a sleep left behind would hold
    # the test's output open, and ctest would wait for it.
    (
        trap 'kill "$nap" 2>/dev/null; exit 0' TERM
        sleep "$bound" &
        nap=$!
        wait "$nap"
        if kill -0 "$pid" 2>/dev/null; then
            : >"$fired"
            kill -KILL "$pid" 2>/dev/null
        fi
    ) >/dev/null 2>&1 &
    local watchdog=$!
    wait "$pid"
    E2E_RC=$?
    E2E_EXIT_MS=$(($(e2e_now_ms) - start))
    kill "$watchdog" 2>/dev/null
    wait "$watchdog" 2>/dev/null
    if [ -e "$fired" ]; then
        e2e_fail "the program did not end within $bound s"
    fi
}

# Sends the actions of x-burst (close, click X Y, key NAME) to the main window while the
# program is stopped, so that it reads them all in one pass of its message handling, as it
# does when they come while it is busy: one write to the X server alone leaves it to chance
# whether the program wakes between them.
e2e_burst() {
    [ -x "$E2E_BURST" ] || e2e_fail "no burst sender given (--burst)"
    kill -STOP "$E2E_PID" || e2e_fail "could not stop the program"
    "$E2E_BURST" "$E2E_WIN" "$@" || { kill -CONT "$E2E_PID"; e2e_fail "x-burst $* failed"; }
    # What reaches the X server is on its way to the program once x-burst has its answers;
    # the pause lets the window manager pass on what goes through it (a click's focus).
    sleep 0.2
    kill -CONT "$E2E_PID"
}

# Closes the main window and expects the program to end with exit code 0.
e2e_close_and_expect_exit() {
    e2e_close
    e2e_wait_exit "$E2E_PID"
    [ "$E2E_RC" = 0 ] || e2e_fail "exit code $E2E_RC after the close, expected 0"
    e2e_log "ended with exit code 0, $E2E_EXIT_MS ms after the close request"
}

# A picture of the client area of window $1, into $2 (the pointer parked in a corner, so that
# no hover shows, and the window given the focus, so that it looks as an active box does).
e2e_window_shot() {
    local shot="$E2E_TMP/window-shot.png"
    xdotool mousemove 0 0
    e2e_activate "$1" || return 1
    sleep 0.3
    e2e_geometry "$1" && e2e_shot "$shot" &&
        convert "$shot" -crop "${GW}x${GH}+${GX}+${GY}" +repage -depth 8 "PNG24:$2"
}

# Whether the box $1 (a window of E2E_PID, titled $3) reads text $2, and below it the
# informative text $4 if one is given: its client area is compared with that of the standard
# error box showing the same texts under the same title (ReferenceBox.cpp; the title counts,
# because a box is made wide enough for it).
e2e_box_reads() {
    local box=$1 text=$2 title=$3 reference pid
    [ -x "$E2E_REFERENCE_BOX" ] || e2e_fail "no reference box given (--reference-box)"
    e2e_window_shot "$box" "$E2E_TMP/box.png" || e2e_fail "cannot take a picture of the box"
    "$E2E_REFERENCE_BOX" "$title" "$text" "${@:4}" >>"$E2E_TMP/program.log" 2>&1 &
    pid=$!
    E2E_PIDS+=("$pid")
    reference=$(e2e_wait_window "$pid" "$title" DIALOG 20) ||
        e2e_fail "the reference box did not appear"
    e2e_window_shot "$reference" "$E2E_TMP/reference.png" ||
        e2e_fail "cannot take a picture of the reference box"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    e2e_activate "$box"
    [ "$(identify -format '%wx%h' "$E2E_TMP/box.png")" = \
        "$(identify -format '%wx%h' "$E2E_TMP/reference.png")" ] &&
        ! e2e_images_differ "$E2E_TMP/box.png" "$E2E_TMP/reference.png"
}

if [ "$E2E_WANT_WM" = 1 ]; then
    e2e_until 10 e2e_wm_ready || e2e_fail "the window manager did not come up"
fi
if [ -n "$E2E_TRAY_READY" ]; then
    e2e_until 10 "$E2E_TRAY_READY" || e2e_fail "the notification area did not come up"
fi
