// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// Gives a Wayland compositor without input devices (sway on its headless backend) a pointer:
// a virtual pointer through the wlroots virtual-pointer protocol, kept for as long as this
// program runs. With a pointer on the seat, clients get pointer input, and the compositor's
// own commands (`swaymsg seat - cursor set X Y`, `cursor press button1`) move and click it.
//   virtual-pointer        prints "ready" once the compositor has the device, then waits
//                          until it is ended (SIGTERM) or the compositor goes away
// Exit code 1 when the compositor cannot be reached or offers no virtual pointers.
#include <wayland-client.h>

#include <cstdio>
#include <cstring>

namespace {

// The two interfaces of the protocol that this program uses, as wayland-scanner would write
// them from zwlr_virtual_pointer_unstable_v1 (version 1).
extern const wl_interface VirtualPointerInterface;

const wl_interface *CreateTypes[] = {&wl_seat_interface, &VirtualPointerInterface};
const wl_interface *NoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};

const wl_message ManagerRequests[] = {
    {"create_virtual_pointer", "?on", CreateTypes},
    {"destroy", "", NoTypes},
};
const wl_interface ManagerInterface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, ManagerRequests, 0, nullptr,
};

const wl_message PointerRequests[] = {
    {"motion", "uff", NoTypes},   {"motion_absolute", "uuuuu", NoTypes},
    {"button", "uuu", NoTypes},   {"axis", "uuf", NoTypes},
    {"frame", "", NoTypes},       {"axis_source", "u", NoTypes},
    {"axis_stop", "uu", NoTypes}, {"axis_discrete", "uufi", NoTypes},
    {"destroy", "", NoTypes},
};
const wl_interface VirtualPointerInterface = {
    "zwlr_virtual_pointer_v1", 1, 9, PointerRequests, 0, nullptr,
};

constexpr uint32_t ManagerCreateVirtualPointer = 0;

struct Globals {
    wl_seat *seat = nullptr;
    wl_proxy *manager = nullptr;
};

void Announce(void *data, wl_registry *registry, uint32_t name, const char *interface,
              uint32_t /*version*/) {
    auto *globals = static_cast<Globals *>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr) {
        globals->seat =
            static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, ManagerInterface.name) == 0) {
        globals->manager =
            static_cast<wl_proxy *>(wl_registry_bind(registry, name, &ManagerInterface, 1));
    }
}

void Withdraw(void * /*data*/, wl_registry * /*registry*/, uint32_t /*name*/) {}

const wl_registry_listener RegistryListener = {Announce, Withdraw};

} // namespace

int main() {
    wl_display *display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "virtual-pointer: cannot connect to the Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &globals);
    wl_display_roundtrip(display);
    if (globals.seat == nullptr || globals.manager == nullptr) {
        std::fprintf(stderr, "virtual-pointer: the compositor offers no %s\n",
                     globals.seat == nullptr ? "seat" : "virtual pointers");
        wl_display_disconnect(display);
        return 1;
    }
    wl_proxy *pointer =
        wl_proxy_marshal_constructor(globals.manager, ManagerCreateVirtualPointer,
                                     &VirtualPointerInterface, globals.seat, nullptr);
    if (pointer == nullptr || wl_display_roundtrip(display) < 0) {
        std::fprintf(stderr, "virtual-pointer: the compositor refused the pointer\n");
        wl_display_disconnect(display);
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    // Nothing comes from the compositor for this client; the loop only notices when the
    // compositor goes away. SIGTERM ends the program where it waits, and the compositor
    // drops the device with the connection.
    while (wl_display_dispatch(display) >= 0) {
    }
    wl_display_disconnect(display);
    return 0;
}
