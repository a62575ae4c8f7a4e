// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "Sleep.h"

#include "AccessibilityCalls.h"

void Sleep(std::uint32_t milliseconds) {
    // The window waits; a screen reader's questions are answered meanwhile.
    WaitAnsweringAccessibility(milliseconds);
}
