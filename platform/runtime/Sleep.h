// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// Suspends the GUI thread for `milliseconds`: the window's input and painting wait, while a
// screen reader's questions over the accessibility bus are answered (AccessibilityCalls.h).
void Sleep(std::uint32_t milliseconds);
