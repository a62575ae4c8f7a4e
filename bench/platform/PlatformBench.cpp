// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// What a line in the message pane costs as a run writes it, at the 1st, 1,000th, 100,000th
// and 1,000,000th line, what one batch of lines costs to reach the screen, and what the pane
// holds in memory after a million lines; and the message pump's cost when nothing is
// pending. RegisterPane measures any pane with the message pane's Add, Flush, LineCount and
// MaxLines; README.md has the figures of the panes it was measured against.
//
// A line is written as the search's event handler writes it: append, then let the
// application handle what is pending (which is where the batches reach the view and get
// painted). The window of lines measured is long enough to span several batches.
#include "Application.h"
#include "MessagePane.h"
#include "ProcStatus.h"

#include <QScrollBar>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

bool Smoke = false;

using TClock = std::chrono::steady_clock;

// Lines as the run controller formats them.
class TLines {
public:
    TLines() {
        for (std::size_t i = 0; i < FLines.size(); ++i)
            std::snprintf(FLines[i].data(), FLines[i].size(), "Collision. %zu,%zu with %zu,%zu",
                          i % 16 + 1, i % 13 + 1, i % 11 + 1, i % 7 + 1);
    }
    const char *operator[](std::size_t i) const { return FLines[i % FLines.size()].data(); }

private:
    std::array<std::array<char, 80>, 97> FLines{};
};
const TLines Lines;

// Resident memory of this process in bytes (0 where /proc is not there).
long long ResidentBytes() {
    return static_cast<long long>(bench::StatusKilobytes("VmRSS")) * 1024;
}

// Heap bytes in use, in small blocks and in blocks of their own (mapped); freed memory that
// the allocator keeps for reuse is not counted.
long long HeapBytes() {
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
#else
    return 0;
#endif
}

void ReturnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

double Seconds(TClock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

template <class TPane> std::unique_ptr<TPane> ShownPane() {
    auto pane = std::make_unique<TPane>();
    // The window's font and scroll bars.
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(8);
    pane->setFont(font);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->resize(226, 137);
    pane->show();
    if (!QTest::qWaitForWindowExposed(pane.get()))
        std::fprintf(stderr, "window not exposed\n");
    Application->ProcessMessages();
    return pane;
}

// Lines 0 .. count-1 added without the pump (filling up goes faster so), then shown.
template <class TPane> void Fill(TPane &pane, std::size_t count) {
    for (std::size_t line = 0; line < count; ++line) {
        pane.Add(Lines[line]);
        if (line % 4096 == 0)
            Application->ProcessMessages();
    }
    pane.Flush();
    Application->ProcessMessages();
}

// One line as a run writes it.
template <class TPane> void Write(TPane &pane, std::size_t line) {
    pane.Add(Lines[line]);
    Application->ProcessMessages();
}

// Per-line cost of lines first+1 .. first+window, the pane holding `first` lines before;
// also the longest single pass (add and pump), which is the one that flushes a batch.
template <class TPane> void LineCost(benchmark::State &state) {
    const auto first = static_cast<std::size_t>(state.range(0));
    const std::size_t window = Smoke ? 200 : 50000;
    double longest = 0;
    for (auto _ : state) {
        auto pane = ShownPane<TPane>();
        Fill(*pane, first);
        const auto start = TClock::now();
        auto passStart = start;
        for (std::size_t line = first; line < first + window; ++line) {
            Write(*pane, line);
            const auto now = TClock::now();
            longest = std::max(longest, Seconds(now - passStart));
            passStart = now;
        }
        pane->Flush();
        Application->ProcessMessages();
        state.SetIterationTime(Seconds(TClock::now() - start) / double(window));
    }
    state.counters["line"] = double(first + 1);
    state.counters["longest_pass_ms"] = longest * 1000.0;
}

// One batch of `count` lines handed to a full pane and drawn: the flush and the repaint. A
// run writes a line or two a batch with a step delay, about 25 with a delay of 1 ms, about
// 500 when it draws every step without a delay (some 45 us a step), and 10,000 or more when
// it only writes lines.
template <class TPane> void Batch(benchmark::State &state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    auto pane = ShownPane<TPane>();
    std::size_t next = Smoke ? 2000 : TPane::MaxLines;
    Fill(*pane, next);
    for (auto _ : state) {
        const auto start = TClock::now();
        for (std::size_t i = 0; i < count; ++i)
            pane->Add(Lines[next++]);
        pane->Flush();
        pane->viewport()->repaint();
        state.SetIterationTime(Seconds(TClock::now() - start));
    }
    state.counters["per_line"] =
        benchmark::Counter(double(count) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// What `lines` written lines leave behind, written as a run without a step delay writes
// them (many lines a batch, few of them drawn). Scrolled: then every line held is brought
// into view once, page by page, and drawn (as a user who reads them all, or a run slow
// enough that each line is drawn as it comes).
template <class TPane, bool Scrolled> void Memory(benchmark::State &state) {
    const auto lines = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        ReturnFreeMemory();
        const long long residentBefore = ResidentBytes();
        const long long heapBefore = HeapBytes();
        auto pane = ShownPane<TPane>();
        const auto start = TClock::now();
        for (std::size_t line = 0; line < lines; ++line)
            Write(*pane, line);
        pane->Flush();
        Application->ProcessMessages();
        state.SetIterationTime(Seconds(TClock::now() - start) / double(lines));
        if constexpr (Scrolled) {
            QScrollBar *bar = pane->verticalScrollBar();
            for (int value = 0; value <= bar->maximum(); value += std::max(1, bar->pageStep())) {
                bar->setValue(value);
                pane->viewport()->repaint();
            }
        }
        const long long resident = ResidentBytes();
        const long long heap = HeapBytes() - heapBefore;
        const auto held = pane->LineCount();
        state.counters["held_lines"] = double(held);
        state.counters["rss_MB"] = double(resident) / (1024.0 * 1024.0);
        state.counters["rss_growth_MB"] = double(resident - residentBefore) / (1024.0 * 1024.0);
        state.counters["heap_growth_MB"] = double(heap) / (1024.0 * 1024.0);
        state.counters["heap_bytes_per_line"] = double(heap) / double(held);
    }
}

// Append alone, without the pump: what the pane costs the caller at the given fill.
template <class TPane> void AddOnly(benchmark::State &state) {
    const auto first = static_cast<std::size_t>(state.range(0));
    const std::size_t window = Smoke ? 200 : 100000;
    for (auto _ : state) {
        auto pane = ShownPane<TPane>();
        Fill(*pane, first);
        const auto start = TClock::now();
        for (std::size_t line = first; line < first + window; ++line)
            pane->Add(Lines[line]);
        state.SetIterationTime(Seconds(TClock::now() - start) / double(window));
    }
    state.counters["line"] = double(first + 1);
}

void ProcessMessagesIdle(benchmark::State &state) {
    auto pane = ShownPane<TMessagePane>();
    for (auto _ : state)
        Application->ProcessMessages();
}

double Least(const std::vector<double> &values) {
    return *std::min_element(values.begin(), values.end());
}
double Most(const std::vector<double> &values) {
    return *std::max_element(values.begin(), values.end());
}

// With --benchmark_repetitions=N the range over the repetitions comes with the mean.
benchmark::internal::Benchmark *Ranged(benchmark::internal::Benchmark *benchmark) {
    return benchmark->ComputeStatistics("min", Least)->ComputeStatistics("max", Most);
}

template <class TPane> void RegisterPane(const std::string &name) {
    const auto once = [](benchmark::internal::Benchmark *benchmark) {
        Ranged(benchmark)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
    };
    // First, while the process is fresh, so that resident memory grows from a clean start
    // (run one memory benchmark a process for figures to compare: --benchmark_filter).
    once(benchmark::RegisterBenchmark((name + "/Memory").c_str(), Memory<TPane, false>)
             ->Arg(Smoke ? 1000 : 200000)
             ->Arg(Smoke ? 2000 : 1000000));
    once(benchmark::RegisterBenchmark((name + "/MemoryScrolled").c_str(), Memory<TPane, true>)
             ->Arg(Smoke ? 2000 : 1000000));
    auto *cost = benchmark::RegisterBenchmark((name + "/LineCost").c_str(), LineCost<TPane>);
    auto *addOnly = benchmark::RegisterBenchmark((name + "/AddOnly").c_str(), AddOnly<TPane>);
    if (Smoke) {
        cost->Arg(0)->Arg(999);
        addOnly->Arg(0);
    } else {
        cost->Arg(0)->Arg(999)->Arg(99999)->Arg(999999);
        addOnly->Arg(0)->Arg(999)->Arg(99999)->Arg(999999);
    }
    once(cost);
    once(addOnly);
    Ranged(benchmark::RegisterBenchmark((name + "/Batch").c_str(), Batch<TPane>))
        ->Arg(1)
        ->Arg(25)
        ->Arg(500)
        ->Arg(Smoke ? 1000 : 10000)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

void Register() {
    RegisterPane<TMessagePane>("MessagePane");
    benchmark::RegisterBenchmark("ProcessMessages/NothingPending", ProcessMessagesIdle)
        ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0) {
            Smoke = true;
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    benchmark::Initialize(&argc, argv);
    TApplication application(argc, argv);
    application.Initialize();
    Register();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
