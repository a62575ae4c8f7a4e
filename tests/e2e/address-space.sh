#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Varnholt developers
# SPDX-License-Identifier: MIT

# The program starts and plays a whole run in 300 MB of address space (ulimit -v 300000): no
# thread it starts, its own or Qt's, reserves more than it needs. A size-8 run without
# animation draws its 92 solutions; the board then shows the last one.
# Skipped in a build with AddressSanitizer, which reserves terabytes for its shadow memory.
source "$(dirname "$0")/lib.sh"

# grep reads from a process substitution: under pipefail, grep -q ending the pipe early would
# fail it with the writer's broken pipe.
if grep -q libasan < <(ldd "$E2E_PROGRAM" 2>/dev/null); then
    e2e_log "skipped: the AddressSanitizer build reserves terabytes of address space for its shadow memory"
    exit 77
fi

limit_kb=300000
e2e_start_program bash -c "ulimit -v $limit_kb && exec \"\$0\"" "$E2E_PROGRAM"
e2e_log "started with ulimit -v $limit_kb: $(awk '/^VmSize:/ {print $2 " kB reserved"}' "/proc/$E2E_PID/status")"
e2e_activate || e2e_fail "could not give the window the focus"

# "Animate the queen placements" off: only the solutions are drawn.
e2e_click 16 121
e2e_click "${E2E_PLAY[@]}"
# The last of the 92 solutions the search finds, queens in columns 8 4 1 3 6 2 7 5.
last=$'.......Q\n...Q....\nQ.......\n..Q.....\n.....Q..\n.Q......\n......Q.\n....Q...'
e2e_last_solution_shown() {
    e2e_geometry "$E2E_WIN" && e2e_shot "$E2E_TMP/board.png" &&
        board=$(e2e_read_board "$E2E_TMP/board.png" 8) && [ "$board" = "$last" ]
}
e2e_until 60 e2e_last_solution_shown ||
    e2e_fail "the run did not end on its last solution; the board shows:"$'\n'"${board:-nothing}"
e2e_alive "$E2E_PID" || e2e_fail "the program ended during the run"
e2e_log "the run drew its last solution; $(awk '/^VmSize:|^VmRSS:/ {printf "%s %s kB  ", $1, $2}' "/proc/$E2E_PID/status")"

e2e_close_and_expect_exit
e2e_log "passed"
