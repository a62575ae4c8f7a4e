// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// The program's main window in a benchmark, opened as the program opens it. Needs an X server
// with a notification area (tests/support/xvfb-run-test --tray).
#pragma once

class TfrmVOvevazMain;

namespace bench {

// The window, created, shown and exposed on the first call. Waits first (at most 30 s) for the
// notification area, which can come up well after the X server when the machine is busy, and
// ends the process where none comes.
TfrmVOvevazMain *Window();

} // namespace bench
