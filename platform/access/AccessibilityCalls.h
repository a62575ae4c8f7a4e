// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// The questions a screen reader asks over the accessibility bus (AT-SPI) are not the window's
// messages. While the GUI thread waits out a step of a run, the window's input and painting wait
// with it, and so would every question of the reader: it asks a dozen of them for each thing it
// speaks, one after the other, and at a step delay of 50 ms it would lag by seconds. So the wait
// answers them as they come.
//
// Only questions are answered during a wait: the bus's calls that read (names, roles, states,
// texts, values, extents). A call that acts (a press, a focus grab, a new value or caret place)
// waits as a click does, for the next pass of message handling, and so does every call of the
// bus that came after it, so that the answers keep the order of the questions.
//
// The calls reach the window's thread as events posted to the object that Qt's accessibility
// bridge registers on its bus connection. A gate of ours takes that object's place on the
// connection and hands each call on to it (public QtDBus interface only): during a wait the
// gate's own posted calls are delivered, and the gate holds back the actions.

// Suspends the GUI thread for `milliseconds`; while an assistive technology is active, the
// accessibility bus's questions are answered meanwhile, within about a tenth of a
// millisecond.
void WaitAnsweringAccessibility(std::uint32_t milliseconds);

// Where the bridge's calls arrive: the name of its bus connection and the path below which it
// serves every object. Tests stand their own object there.
inline constexpr const char *AccessibilityConnectionName = "a11y";
inline constexpr const char *AccessibilityObjectPath = "/org/a11y/atspi/accessible";
