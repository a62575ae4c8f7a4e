// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// Suspends the GUI thread for `milliseconds`.
void Sleep(std::uint32_t milliseconds);
