// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// The main of a Google Benchmark program of the window, in a header so that only those
// programs link Google Benchmark (a long run that loads it would count its pages).
#pragma once

#include "Application.h"
#include "BenchWindow.h"
#include "VOvevazMain.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace bench {

// The application, the window, the benchmarks (before runs first, once the window is open, and
// ends the program with 1 where it returns false), then the window's end.
inline int RunWindowBenchmarks(int argc, char **argv, const std::function<bool()> &before = {}) {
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
