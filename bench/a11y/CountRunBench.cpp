// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// A count run as the window does it: animation and text off, speed 100, a whole search of the
// given size, each iteration one run from Play to its end. Each solution writes status panel 1,
// sets the icon's hint and redraws the board's changed squares; every event is followed by one
// message pass. Run it under tests/support/xvfb-run-test --tray, with or without a screen
// reader's accessibility bus (bench/a11y/count-run-bench.sh runs it both ways).
//
//   BM_CountRun/size:N   one run of size N; counters: solutions, and whether Qt's accessibility
//                        bridge was on (accessible 1) or off (0) during the runs
//
// VARNHOLT_BENCH_ACCESSIBLE=1 waits, before the first run, until Qt's bridge is on (at most
// 30 s), and ends with an error if it does not come on.
#include "Application.h"
#include "BenchControls.h"
#include "BenchMain.h"
#include "BenchWindow.h"
#include "VOvevazMain.h"

#include <QAccessible>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

void BM_CountRun(benchmark::State &state) {
    bench::SetRunOptions(false, false);
    bench::StepSizeTo(static_cast<int>(state.range(0)));
    Application->ProcessMessages();
    // One run first, untimed: what the first run alone does (the bridge's first look at the
    // window's objects) is not part of every run.
    bench::Play();
    for (auto _ : state) {
        const auto start = Clock::now();
        bench::Play();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["solutions"] = double(bench::Window()->GetSolutionCount());
    state.counters["accessible"] = QAccessible::isActive() ? 1 : 0;
}
BENCHMARK(BM_CountRun)
    ->ArgName("size")
    ->Arg(10)
    ->Arg(12)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return bench::RunWindowBenchmarks(argc, argv, [] {
        if (qEnvironmentVariableIntValue("VARNHOLT_BENCH_ACCESSIBLE") == 1 &&
            !QTest::qWaitFor([] { return QAccessible::isActive(); }, 30000)) {
            std::fprintf(stderr, "Qt's accessibility bridge did not come on\n");
            return false;
        }
        return true;
    });
}
