# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# The accessibility stack of the e2e tests, sourced after lib.sh: a D-Bus session of the
# test's own, the AT-SPI bus launcher (which starts the accessibility bus) and the AT-SPI
# registry; and for the tests that listen to a real screen reader, speech-dispatcher with its
# dummy output and Orca, each started here and stopped by its process id when the test ends.
#
#   a11y_start_buses        the session bus, the accessibility bus and the registry
#   a11y_start_orca         speech-dispatcher and Orca on them; Orca's debug output, where it
#                           writes each thing it speaks, grows in $ORCA_LOG

A11Y_LAUNCHER=/usr/libexec/at-spi-bus-launcher
A11Y_REGISTRY=/usr/libexec/at-spi2-registryd
e2e_require dbus-daemon dbus-send
[ -x "$A11Y_LAUNCHER" ] && [ -x "$A11Y_REGISTRY" ] || e2e_fail "needs at-spi2-core"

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
    # Orca, told to stop, says goodbye through speech-dispatcher and the buses and may wait on
    # them; it keeps nothing that a test needs, so it is stopped outright, first.
    if [ -n "${ORCA_PID:-}" ]; then
        kill -KILL "$ORCA_PID" 2>/dev/null
        wait "$ORCA_PID" 2>/dev/null
    fi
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

# ---- speech-dispatcher and Orca ----

A11Y_PYTHON=/usr/bin/python3
ORCA_LOG="$E2E_TMP/orca.log"
ORCA_PID=""

# speech-dispatcher on a socket of the test's own, speaking to its dummy output module, whose
# sound goes to ALSA's null device (there is no sound card); SPEECHD_ADDRESS sends Orca there
# and keeps its client from starting a server of its own.
a11y_start_speech() {
    e2e_require speech-dispatcher
    local dir="$E2E_TMP/speechd"
    mkdir -p "$dir/log"
    cat >"$dir/speechd.conf" <<CONF
LogLevel 3
LogDir "$dir/log"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
CONF
    speech-dispatcher --run-single --timeout 0 --config-dir "$dir" \
        --communication-method unix_socket --socket-path "$dir/speechd.sock" \
        --pid-file "$dir/speechd.pid" >>"$E2E_TMP/program.log" 2>&1 &
    E2E_PIDS+=("$!")
    e2e_until 30 test -S "$dir/speechd.sock" || e2e_fail "speech-dispatcher did not start"
    export SPEECHD_ADDRESS="unix_socket:$dir/speechd.sock"
}

# Orca's settings, preferences and GSettings stay in the test's folder: nothing of the user's
# own is read or written.
a11y_start_orca() {
    [ -x /usr/bin/orca ] || e2e_fail "needs orca"
    a11y_start_speech
    local home="$E2E_TMP/home"
    mkdir -p "$home/prefs"
    : >"$ORCA_LOG"
    # Braille off: with no braille display (no brltty), Orca's braille connection hangs.
    HOME=$home XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        GSETTINGS_BACKEND=memory \
        "$A11Y_PYTHON" "$(dirname "${BASH_SOURCE[0]}")/orca-run.py" "$ORCA_LOG" \
        --user-prefs "$home/prefs" --disable braille,braille-monitor,main-window,splash-window \
        >>"$E2E_TMP/orca.out" 2>&1 &
    ORCA_PID=$!
    E2E_PIDS+=("$ORCA_PID")
    e2e_until 60 a11y_orca_listening ||
        e2e_fail "Orca did not start: $(tail -n 5 "$E2E_TMP/orca.out" "$ORCA_LOG")"
}

# Orca is up once it follows the focus: the registry lists, among the events that listeners on
# the accessibility bus have asked for (in the bus's spelling, "Object:StateChanged:Focused"),
# the focus changes and window activations under a connection of Orca's process. Every version
# registers its listeners so; what it writes to its debug output on the way differs from
# version to version.
a11y_orca_listening() {
    local name names
    names=$(dbus-send --bus="$A11Y_BUS" --print-reply --dest=org.a11y.atspi.Registry \
        /org/a11y/atspi/registry org.a11y.atspi.Registry.GetRegisteredEvents 2>/dev/null |
        awk -F'"' '/^ *string/ { if (++n % 2) bus = $2; else print bus, $2 }' |
        awk '{ event = tolower($2); sub(/:$/, "", event) }
             event == "object:statechanged:focused" { focus[$1] = 1 }
             event == "window:activate" { window[$1] = 1 }
             END { for (name in focus) if (name in window) print name }')
    for name in $names; do
        [ "$(dbus-send --bus="$A11Y_BUS" --print-reply=literal --dest=org.freedesktop.DBus \
            /org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID \
            "string:$name" 2>/dev/null | awk '{ print $NF }')" = "$ORCA_PID" ] && return 0
    done
    return 1
}
