// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// Runs a command against the X server of DISPLAY and tells whether the server announced a new
// keyboard meanwhile: the core keyboard changing the device it takes its keys from, which the
// server tells every client as a new keyboard map. A window manager answers that by dropping its
// key bindings and grabbing them anew, and a key pressed in between reaches the focused window
// instead: a test's Alt+F4 would be a plain F4 to the program, and the close would never be
// asked for. A client of the core protocol alone, as this one is, is told of every such change.
//   keymap-kept COMMAND [ARGS...]   exit 0: the command succeeded and the keyboard was kept;
//                                   1: it changed; 2: no server, or the command failed
#include <xcb/xcb.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Every event the server sent before it answers this is in the connection's queue then.
bool RoundTrip(xcb_connection_t *connection) {
    xcb_get_input_focus_reply_t *reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    std::free(reply);
    return reply != nullptr;
}

// The MappingNotify events in the queue, each said on stderr when `say`.
int TakeMapChanges(xcb_connection_t *connection, bool say) {
    int changes = 0;
    while (xcb_generic_event_t *event = xcb_poll_for_queued_event(connection)) {
        if ((event->response_type & 0x7f) == XCB_MAPPING_NOTIFY) {
            const auto *mapping = reinterpret_cast<const xcb_mapping_notify_event_t *>(event);
            if (say) {
                std::fprintf(stderr, "keymap-kept: the server announced a new %s map\n",
                             mapping->request == XCB_MAPPING_KEYBOARD   ? "keyboard"
                             : mapping->request == XCB_MAPPING_MODIFIER ? "modifier"
                                                                        : "pointer");
            }
            ++changes;
        }
        std::free(event);
    }
    return changes;
}

int RunCommand(char **argv) {
    const pid_t child = fork();
    if (child < 0) {
        std::perror("keymap-kept: fork");
        return -1;
    }
    if (child == 0) {
        execvp(argv[0], argv);
        std::perror("keymap-kept: exec");
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) < 0) {
        std::perror("keymap-kept: waitpid");
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fputs("usage: keymap-kept COMMAND [ARGS...]\n", stderr);
        return 2;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0 || !RoundTrip(connection)) {
        std::fputs("keymap-kept: cannot reach the X server\n", stderr);
        xcb_disconnect(connection);
        return 2;
    }
    // Whatever came before the command is not its doing.
    TakeMapChanges(connection, false);
    const int status = RunCommand(argv + 1);
    const bool reached = RoundTrip(connection);
    const int changes = TakeMapChanges(connection, true);
    xcb_disconnect(connection);
    if (status != 0 || !reached) {
        std::fprintf(stderr, "keymap-kept: the command failed (exit %d)\n", status);
        return 2;
    }
    return changes == 0 ? 0 : 1;
}
