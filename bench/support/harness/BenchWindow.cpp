// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "BenchWindow.h"

#include "Application.h"
#include "VOvevazMain.h"

#include <QSystemTrayIcon>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace bench {

// Opens the main window once and returns the global frmVOvevazMain, which later calls reuse while
// it is set; without a notification area the process ends with status 2 before the form is
// created.
TfrmVOvevazMain *Window() {
    if (frmVOvevazMain == nullptr) {
        if (!QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 30000)) {
            std::fprintf(stderr, "bench: no notification area\n");
            std::exit(2);
        }
        Application->CreateForm(frmVOvevazMain);
        frmVOvevazMain->show();
        (void)QTest::qWaitForWindowExposed(frmVOvevazMain);
        // Handles events still queued before the caller gets the window.
        Application->ProcessMessages();
    }
    return frmVOvevazMain;
}

} // namespace bench
