// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// x-burst: sends a few actions to a window through the X server in a single write, so that
// the program reads them together, as it does when a user's actions come in quick succession
// or while it is busy.
//
//   x-burst WINDOW ACTION...
//     close      the window manager's close request (WM_DELETE_WINDOW), sent to the window as
//                a window manager sends it
//     click X Y  a left click at client point X, Y of the window (the X test extension); the
//                pointer stays there (moved on in the same write, it would take the release
//                away from the button)
//     key NAME   a press and release of the key of that key symbol name ("x", "c"; the X test
//                extension) to whichever window has the focus
//
// Exit code 0 when all of it was written, 2 on a usage error, 1 when the X server refused.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: x-burst WINDOW {close | click X Y | key NAME}...\n");
    return 2;
}

xcb_atom_t Atom(xcb_connection_t *connection, const char *name) {
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The key code that types the key symbol without a modifier; 0 when no key has it.
xcb_keycode_t KeyCodeOf(xcb_connection_t *connection, xcb_keysym_t symbol) {
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(
        connection,
        xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr);
    if (mapping == nullptr) {
        return 0;
    }
    const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(mapping);
    const int perCode = mapping->keysyms_per_keycode;
    xcb_keycode_t found = 0;
    for (int code = 0; code < count && found == 0; ++code) {
        if (perCode > 0 && symbols[code * perCode] == symbol) {
            found = static_cast<xcb_keycode_t>(setup->min_keycode + code);
        }
    }
    std::free(mapping);
    return found;
}

// Key symbol names of one character stand for themselves (Latin-1 key symbols are the
// characters' codes); that is all the tests type.
xcb_keysym_t KeySymbol(const std::string &name) {
    return name.size() == 1 ? static_cast<unsigned char>(name[0]) : 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        return Usage();
    }
    char *end = nullptr;
    const unsigned long window = std::strtoul(argv[1], &end, 0);
    if (end == argv[1] || *end != '\0') {
        return Usage();
    }
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "x-burst: cannot open the display\n");
        return 1;
    }
    const xcb_window_t target = static_cast<xcb_window_t>(window);
    xcb_window_t root = XCB_NONE;
    if (xcb_get_geometry_reply_t *geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, target), nullptr)) {
        root = geometry->root;
        std::free(geometry);
    }
    if (root == XCB_NONE) {
        std::fprintf(stderr, "x-burst: no window %s\n", argv[1]);
        return 1;
    }
    // The extension's request code is asked for now: asked for on its first request, it would
    // send the buffer ahead of the rest.
    const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(connection, &xcb_test_id);
    if (xtest == nullptr || xtest->present == 0) {
        std::fprintf(stderr, "x-burst: the X server has no X test extension\n");
        return 1;
    }
    const xcb_atom_t protocols = Atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = Atom(connection, "WM_DELETE_WINDOW");

    // Everything is looked up first; the actions then wait in the connection's buffer and go
    // out in the one flush at the end.
    struct TAction {
        enum { Close, Click, Key } Kind;
        std::int16_t X = 0;
        std::int16_t Y = 0;
        xcb_keycode_t Code = 0;
    };
    std::vector<TAction> actions;
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "close") {
            actions.push_back({TAction::Close});
        } else if (word == "click" && i + 2 < argc) {
            const int x = std::atoi(argv[i + 1]);
            const int y = std::atoi(argv[i + 2]);
            i += 2;
            xcb_translate_coordinates_reply_t *place = xcb_translate_coordinates_reply(
                connection,
                xcb_translate_coordinates(connection, target, root, static_cast<std::int16_t>(x),
                                          static_cast<std::int16_t>(y)),
                nullptr);
            if (place == nullptr) {
                std::fprintf(stderr, "x-burst: cannot place the click\n");
                return 1;
            }
            actions.push_back({TAction::Click, place->dst_x, place->dst_y});
            std::free(place);
        } else if (word == "key" && i + 1 < argc) {
            const xcb_keycode_t code = KeyCodeOf(connection, KeySymbol(argv[++i]));
            if (code == 0) {
                std::fprintf(stderr, "x-burst: no key types \"%s\"\n", argv[i]);
                return 1;
            }
            actions.push_back({TAction::Key, 0, 0, code});
        } else {
            return Usage();
        }
    }

    std::vector<xcb_void_cookie_t> requests;
    for (const TAction &action : actions) {
        switch (action.Kind) {
        case TAction::Close: {
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = target;
            message.type = protocols;
            message.data.data32[0] = deleteWindow;
            message.data.data32[1] = XCB_CURRENT_TIME;
            requests.push_back(xcb_send_event_checked(connection, 0, target,
                                                      XCB_EVENT_MASK_NO_EVENT,
                                                      reinterpret_cast<const char *>(&message)));
            break;
        }
        case TAction::Click:
            requests.push_back(xcb_test_fake_input_checked(
                connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, action.X, action.Y, 0));
            requests.push_back(xcb_test_fake_input_checked(connection, XCB_BUTTON_PRESS, 1,
                                                           XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0));
            requests.push_back(xcb_test_fake_input_checked(connection, XCB_BUTTON_RELEASE, 1,
                                                           XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0));
            break;
        case TAction::Key:
            requests.push_back(xcb_test_fake_input_checked(connection, XCB_KEY_PRESS, action.Code,
                                                           XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0));
            requests.push_back(xcb_test_fake_input_checked(connection, XCB_KEY_RELEASE, action.Code,
                                                           XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0));
            break;
        }
    }
    xcb_flush(connection);
    int status = 0;
    for (const xcb_void_cookie_t request : requests) {
        if (xcb_generic_error_t *error = xcb_request_check(connection, request)) {
            std::fprintf(stderr, "x-burst: the X server refused a request (error %d)\n",
                         error->error_code);
            std::free(error);
            status = 1;
        }
    }
    xcb_disconnect(connection);
    return status;
}
