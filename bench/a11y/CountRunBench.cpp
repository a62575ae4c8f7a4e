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
#include "SpeedButton.h"
#include "UpDown.h"
#include "VOvevazMain.h"

#include <QAccessible>
#include <QCheckBox>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

TfrmVOvevazMain *Window() {
    if (frmVOvevazMain == nullptr) {
        // The notification area can come up well after the X server when the machine is busy.
        (void)QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 30000);
        Application->CreateForm(frmVOvevazMain);
        frmVOvevazMain->show();
        (void)QTest::qWaitForWindowExposed(frmVOvevazMain);
        Application->ProcessMessages();
    }
    return frmVOvevazMain;
}

template <class T> T *Control(const char *name) {
    return Window()->findChild<T *>(QString::fromLatin1(name));
}

void SetOption(const char *name, bool on) {
    auto *box = Control<QCheckBox>(name);
    if (box->isChecked() != on) {
        box->click();
    }
}

void CountRunOptions() {
    SetOption("chkSingleStep", false);
    SetOption("chkPauseAfterSolution", false);
    SetOption("chkAnimatePlacements", false);
    SetOption("chkShowTextMessages", false);
    Control<QSlider>("barDelay")->setValue(100);
}

void SetSize(int size) {
    auto *spinner = Control<TUpDown>("spnGridSize");
    while (spinner->Position() != size) {
        spinner->Position() < size ? spinner->StepUp() : spinner->StepDown();
    }
    Application->ProcessMessages();
}

void RunOnce() {
    Control<TSpeedButton>("btnPlay")->click();
}

void BM_CountRun(benchmark::State &state) {
    CountRunOptions();
    SetSize(static_cast<int>(state.range(0)));
    // One run first, untimed: what the first run alone does (the bridge's first look at the
    // window's objects) is not part of every run.
    RunOnce();
    for (auto _ : state) {
        const auto start = Clock::now();
        RunOnce();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["solutions"] = double(Window()->GetSolutionCount());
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
    TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    (void)Window();
    if (qEnvironmentVariableIntValue("VARNHOLT_BENCH_ACCESSIBLE") == 1 &&
        !QTest::qWaitFor([] { return QAccessible::isActive(); }, 30000)) {
        std::fprintf(stderr, "Qt's accessibility bridge did not come on\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Application->DestroyForms();
    frmVOvevazMain = nullptr;
    return 0;
}
