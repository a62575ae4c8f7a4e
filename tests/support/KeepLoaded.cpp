// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// Preloaded into the program under the sanitizer build: libraries stay loaded until the
// process ends. LeakSanitizer scans at exit; a library unloaded before that takes the
// pointers in its static data with it, so the blocks they held are reported as leaks from an
// "<unknown module>" that no suppression can name. Mesa's software renderer, loaded through
// EGL by Qt's Wayland platform and unloaded when the display goes, is one such library.
// With it still loaded, what it holds is reachable again, and what it really leaks is
// reported with its module's name.
extern "C" int dlclose(void * /*handle*/) {
    return 0;
}
