// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

// The window's sleeps (platform's Sleep) as the tests take them: every test program that makes
// windows is linked with GNU ld's --wrap for Sleep (CMakeLists.txt), so the window's calls come
// here first. While a hook is set, it takes the sleep instead; without one, the real Sleep runs.
#include <cstdint>

using TSleepHook = void (*)(std::uint32_t milliseconds);
// Returns the old hook.
TSleepHook SetSleepHook(TSleepHook hook);
