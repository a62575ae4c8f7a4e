#include "Sleep.h"

#include <chrono>
#include <thread>

namespace {
TSleepHook SleepHook = nullptr;
}

void Sleep(std::uint32_t milliseconds) {
    if (SleepHook) {
        SleepHook(milliseconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

TSleepHook SetSleepHook(TSleepHook hook) {
    TSleepHook old = SleepHook;
    SleepHook = hook;
    return old;
}
