// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

// Points at which the fault tests raise exceptions inside the window, the way a failing
// allocation would. They are reached from outside the window's code: the fault test program is
// linked with GNU ld's --wrap for a few functions the window calls (FaultSeams.cpp, and the
// list in CMakeLists.txt), so those calls come here first and then go on to the real functions.
// The program and every other test link the same window library without them. Null hooks do
// nothing.
#include <cstdint>

namespace FaultSeams {
// Called with every event code the search hands the window's callback, stop polls too, before
// the callback acts on it.
extern void (*SearchEvent)(std::uint32_t event);
// Called while the window rebuilds its board: with 0 when the new board is about to be made (its
// constructor has not run), with 1 once the window holds it and before it is put into the board
// pane's layout.
extern void (*BoardRebuild)(int stage);
} // namespace FaultSeams
