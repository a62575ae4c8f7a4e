// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "BenchWindow.h"

#include "Application.h"
#include "VOvevazMain.h"

#include <QSystemTrayIcon>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace bench {

TfrmVOvevazMain *Window() {
    if (frmVOvevazMain == nullptr) {
        if (!QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 30000)) {
            std::fprintf(stderr, "bench: no notification area\n");
            std::exit(2);
        }
        Application->CreateForm(frmVOvevazMain);
        frmVOvevazMain->show();
        (void)QTest::qWaitForWindowExposed(frmVOvevazMain);
        Application->ProcessMessages();
    }
    return frmVOvevazMain;
}

int RunWindowBenchmarks(int argc, char **argv, const std::function<bool()> &before) {
    TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    (void)Window();
    if (before && !before()) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Application->DestroyForms();
    frmVOvevazMain = nullptr;
    return 0;
}

} // namespace bench
