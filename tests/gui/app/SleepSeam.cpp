// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "SleepSeam.h"

// Sleep(std::uint32_t) by its linker names; a changed signature fails to link on __real_.
// clang-format off
void RealSleep(std::uint32_t milliseconds) __asm__("__real__Z5Sleepj");
void SeamSleep(std::uint32_t milliseconds) __asm__("__wrap__Z5Sleepj");
// clang-format on

namespace {
TSleepHook SleepHook = nullptr;
}

void SeamSleep(std::uint32_t milliseconds) {
    if (SleepHook != nullptr) {
        SleepHook(milliseconds);
        return;
    }
    RealSleep(milliseconds);
}

TSleepHook SetSleepHook(TSleepHook hook) {
    const TSleepHook old = SleepHook;
    SleepHook = hook;
    return old;
}
