#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# Where a start's time goes, phase by phase, for the Qt hello world and one or more programs,
# their starts alternated (run it as root inside tests/support/xvfb-run-test --tray --wm --,
# from the repository root):
#   bench/startup/phase-timeline.sh [--rounds N] BUILD PROGRAM...
# BUILD is this tree's build directory (the probe and the hello world); each PROGRAM is a
# varnholt executable. The phases come from uprobes on Qt's own functions (perf probe), read
# system-wide by perf record, so that no perf process sits between the probe and the program:
#   exec -> QApplication    the dynamic loader, static constructors, main() up to the object
#   QApplication            its constructor: the X connection, the plugins, the theme
#   QApplication -> shown   the window built until its last QXcbWindow::show()
#   shown -> on the screen  window manager, first paint and the X server, until startup-probe
#                           sees the board's first square (the hello world's picture)
# and, from perf sched, how long the main thread slept and waited for a processor inside the
# QApplication constructor. Prints one line per program: medians (min-max) in ms.
set -uo pipefail
rounds=11
if [ "${1:-}" = --rounds ]; then
    rounds=$2
    shift 2
fi
if [ $# -lt 2 ] || [ ! -d "$1" ]; then
    echo "usage: $0 [--rounds N] BUILD PROGRAM..." >&2
    exit 2
fi
build=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
pictures=$here/../../resources/pictures
probe=$build/bench/startup/startup-probe hello=$build/bench/startup/startup-hello
for tool in perf nm python3; do
    command -v "$tool" >/dev/null || { echo "$0: needs $tool" >&2; exit 2; }
done
[ "$(id -u)" = 0 ] || { echo "$0: perf probe needs root" >&2; exit 2; }
[ -x "$probe" ] && [ -x "$hello" ] || { echo "$0: no startup-probe or startup-hello in $build" >&2; exit 2; }

# The Qt libraries the program loads (the X platform plugin's library lies beside them).
widgets=$(ldd "$1" | awk '$1 ~ /^libQt6Widgets/ {print $3; exit}')
xcb=$(dirname "$widgets")/libQt6XcbQpa.so.6
[ -f "$widgets" ] && [ -f "$xcb" ] || { echo "$0: no Qt libraries found for $1" >&2; exit 2; }
# The address of an exported symbol, for perf probe (which does not take every mangled name).
address() { nm -D --defined-only "$1" | awk -v s="$2@@Qt_6" '$3 == s {print "0x" $1; exit}'; }
group=startup_phase
perf probe -q -d "$group:*" 2>/dev/null
add() { perf probe -q -x "$1" -a "$group:$2=$3${4:-}" || { echo "$0: cannot probe $2" >&2; exit 1; }; }
add "$widgets" qapp "$(address "$widgets" _ZN12QApplicationC2ERiPPci)"
add "$widgets" qapp_ret "$(address "$widgets" _ZN12QApplicationC2ERiPPci)" %return
add "$xcb" shown "$(address "$xcb" _ZN10QXcbWindow4showEv)"
trap 'perf probe -q -d "$group:*" 2>/dev/null' EXIT

work=$(mktemp -d)
perf sched record -q -a -o "$work/perf.data" -e "$group:*" -e sched:sched_process_exec 2>/dev/null &
recorder=$!
sleep 2
for ((round = 1; round <= rounds; ++round)); do
    read -r _ painted pid < <(STARTUP_HELLO_PICTURE="$pictures/imgWhiteSquare.bmp" \
        "$probe" "$hello" Hello "$pictures/imgWhiteSquare.bmp" 0 0)
    echo "hello $pid $painted" >>"$work/starts"
    sleep 0.6; kill "$pid" 2>/dev/null; sleep 0.6
    for ((i = 1; i <= $#; ++i)); do
        # The board's first square lies at 234,1 in the window (E2E_BOARD_X, E2E_BOARD_Y).
        read -r _ painted pid < <("$probe" "${!i}" Varnholt "$pictures/imgWhiteSquare.bmp" 234 1)
        echo "$i:${!i} $pid $painted" >>"$work/starts"
        sleep 0.6; kill "$pid" 2>/dev/null; sleep 0.6
    done
done
kill -INT "$recorder"
wait "$recorder"
perf script -i "$work/perf.data" -F pid,tid,time,event 2>/dev/null >"$work/events"
python3 "$here/phase-timeline.py" "$work/perf.data" "$work/events" "$work/starts"
rm -rf "$work"
