#include "Sleep.h"

#include "AccessibilityCalls.h"

namespace {
TSleepHook SleepHook = nullptr;
}

void Sleep(std::uint32_t milliseconds) {
    if (SleepHook) {
        SleepHook(milliseconds);
        return;
    }
    // The window waits; a screen reader's questions are answered meanwhile.
    WaitAnsweringAccessibility(milliseconds);
}

TSleepHook SetSleepHook(TSleepHook hook) {
    TSleepHook old = SleepHook;
    SleepHook = hook;
    return old;
}
