#pragma once

#include <cstdint>

// Suspends the GUI thread for `milliseconds`: the window's input and painting wait, while a
// screen reader's questions over the accessibility bus are answered (AccessibilityCalls.h).
void Sleep(std::uint32_t milliseconds);

// Test seam: while a hook is set, Sleep calls it instead of sleeping. Returns the old hook.
using TSleepHook = void (*)(std::uint32_t milliseconds);
TSleepHook SetSleepHook(TSleepHook hook);
