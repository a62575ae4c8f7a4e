// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

// What the program does before Qt starts, so that it starts faster and in less address space.
#include <optional>
#include <thread>

// Before Qt starts its threads. The program lives in little memory but reserved a lot of address
// space: glibc gives every thread that allocates an arena of its own, 64 MB reserved each, and
// every thread the default stack of 8 MB. Under a limit of the address space (ulimit -v) Qt then
// could not start a thread while painting. The threads share the one arena (none of them
// allocates much or often) and get a stack of 1 MB: the threads the program does not start itself
// (the X connection's reader, D-Bus, the painting helpers) run shallow loops.
void ReserveLittleAddressSpace();

// The font configuration (fontconfig's XML files and its caches of the installed fonts), read on
// a thread of its own while Qt connects to the display and loads its plugins: the first text the
// window lays out needs it, and on the one thread reading it came on top of all that
// (bench/startup/README.md). Qt's own FcInit() then finds it read. Join() before any text is
// laid out, so the configuration is never read twice. Where no thread can be started (the
// address space used up), it is read at once, as Qt would.
class TFontConfigReader {
public:
    TFontConfigReader();
    ~TFontConfigReader();

    TFontConfigReader(const TFontConfigReader &) = delete;
    TFontConfigReader &operator=(const TFontConfigReader &) = delete;

    void Join();

private:
    std::optional<std::thread> FReader;
};
