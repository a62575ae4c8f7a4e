// What a line in the message pane costs as a run writes it, at the 1st, 1,000th, 100,000th
// and 1,000,000th line, and what the pane holds in memory after a million lines; the same
// for a plain text edit, the toolkit's memo, over fewer lines; and the message pump's cost
// when nothing is pending.
//
// A line is written as the search's event handler writes it: append, then let the
// application handle what is pending (which is where the pane's batches reach the view and
// get painted). The window of lines measured is long enough to span several batches.
#include "Application.h"
#include "MessagePane.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

bool Smoke = false;

// Lines as the run controller formats them.
class TLines {
public:
    TLines() {
        for (std::size_t i = 0; i < FLines.size(); ++i) {
            std::snprintf(FLines[i].data(), FLines[i].size(), "Collision. %zu,%zu with %zu,%zu",
                          i % 16 + 1, i % 13 + 1, i % 11 + 1, i % 7 + 1);
        }
    }
    const char *operator[](std::size_t i) const { return FLines[i % FLines.size()].data(); }

private:
    std::array<std::array<char, 80>, 97> FLines{};
};
const TLines Lines;

// Resident memory of this process in bytes (0 where /proc is not there).
long long ResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long long kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// Heap bytes in use; freed memory that the allocator keeps for reuse is not counted.
long long HeapBytes() {
#if defined(__GLIBC__)
    return static_cast<long long>(mallinfo2().uordblks);
#else
    return 0;
#endif
}

void ReturnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

template <class TWidget> std::unique_ptr<TWidget> ShownWidget() {
    auto widget = std::make_unique<TWidget>();
    widget->resize(226, 137);
    widget->show();
    if (!QTest::qWaitForWindowExposed(widget.get())) {
        std::fprintf(stderr, "window not exposed\n");
    }
    Application->ProcessMessages();
    return widget;
}

void Write(TMessagePane &pane, std::size_t line) {
    pane.Add(Lines[line]);
    Application->ProcessMessages();
}

void Write(QPlainTextEdit &edit, std::size_t line) {
    edit.appendPlainText(QString::fromUtf8(Lines[line]));
    Application->ProcessMessages();
}

// Per-line cost of lines first+1 .. first+window, the widget holding `first` lines before.
template <class TWidget> void LineCost(benchmark::State &state, std::size_t window) {
    const auto first = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        auto widget = ShownWidget<TWidget>();
        for (std::size_t line = 0; line < first; ++line) {
            // Filling up goes faster without a pass of the pump for each line.
            if constexpr (std::is_same_v<TWidget, TMessagePane>) {
                widget->Add(Lines[line]);
            } else {
                widget->appendPlainText(QString::fromUtf8(Lines[line]));
            }
            if (line % 4096 == 0) {
                Application->ProcessMessages();
            }
        }
        if constexpr (std::is_same_v<TWidget, TMessagePane>) {
            widget->Flush();
        }
        Application->ProcessMessages();

        const auto start = std::chrono::steady_clock::now();
        for (std::size_t line = first; line < first + window; ++line) {
            Write(*widget, line);
        }
        if constexpr (std::is_same_v<TWidget, TMessagePane>) {
            widget->Flush();
        }
        Application->ProcessMessages();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count() / double(window));
    }
    state.counters["line"] = double(first + 1);
}

void PaneLineCost(benchmark::State &state) {
    LineCost<TMessagePane>(state, Smoke ? 200 : 50000);
}
void PlainTextLineCost(benchmark::State &state) {
    LineCost<QPlainTextEdit>(state, Smoke ? 50 : 1000);
}

// Resident memory that `lines` written lines leave behind, per line held.
template <class TWidget> void Memory(benchmark::State &state) {
    const auto lines = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        ReturnFreeMemory();
        const long long residentBefore = ResidentBytes();
        const long long heapBefore = HeapBytes();
        auto widget = ShownWidget<TWidget>();
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t line = 0; line < lines; ++line) {
            Write(*widget, line);
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count() / double(lines));
        const long long resident = ResidentBytes() - residentBefore;
        const long long heap = HeapBytes() - heapBefore;
        std::size_t held = lines;
        if constexpr (std::is_same_v<TWidget, TMessagePane>) {
            held = widget->LineCount();
        }
        state.counters["held_lines"] = double(held);
        state.counters["rss_growth_MB"] = double(resident) / (1024.0 * 1024.0);
        state.counters["heap_growth_MB"] = double(heap) / (1024.0 * 1024.0);
        state.counters["heap_bytes_per_line"] = double(heap) / double(held);
    }
}

// Append alone, without the pump: what the pane costs the caller at the given fill.
void PaneAddOnly(benchmark::State &state) {
    const auto first = static_cast<std::size_t>(state.range(0));
    const std::size_t window = Smoke ? 200 : 100000;
    for (auto _ : state) {
        auto widget = ShownWidget<TMessagePane>();
        for (std::size_t line = 0; line < first; ++line) {
            widget->Add(Lines[line]);
        }
        widget->Flush();
        Application->ProcessMessages();
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t line = first; line < first + window; ++line) {
            widget->Add(Lines[line]);
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count() / double(window));
    }
    state.counters["line"] = double(first + 1);
}

void ProcessMessagesIdle(benchmark::State &state) {
    auto widget = ShownWidget<TMessagePane>();
    for (auto _ : state) {
        Application->ProcessMessages();
    }
}

void Register() {
    // First, while the process is fresh, so that resident memory grows from a clean start.
    benchmark::RegisterBenchmark("MessagePane/Memory", Memory<TMessagePane>)
        ->Arg(Smoke ? 1000 : 200000)
        ->Arg(Smoke ? 2000 : 1000000)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("PlainTextEdit/Memory", Memory<QPlainTextEdit>)
        ->Arg(Smoke ? 100 : 20000)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMicrosecond);
    auto *pane = benchmark::RegisterBenchmark("MessagePane/LineCost", PaneLineCost);
    auto *plain = benchmark::RegisterBenchmark("PlainTextEdit/LineCost", PlainTextLineCost);
    if (Smoke) {
        pane->Arg(0)->Arg(999);
        plain->Arg(0)->Arg(99);
    } else {
        pane->Arg(0)->Arg(999)->Arg(99999)->Arg(999999);
        plain->Arg(0)->Arg(999)->Arg(9999)->Arg(19999);
    }
    auto *addOnly = benchmark::RegisterBenchmark("MessagePane/AddOnly", PaneAddOnly);
    if (Smoke) {
        addOnly->Arg(0);
    } else {
        addOnly->Arg(0)->Arg(999)->Arg(99999)->Arg(999999);
    }
    for (auto *benchmark : {pane, plain, addOnly}) {
        benchmark->UseManualTime()->Iterations(Smoke ? 1 : 3)->Unit(benchmark::kMicrosecond);
    }

    benchmark::RegisterBenchmark("ProcessMessages/NothingPending", ProcessMessagesIdle)
        ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0) {
            Smoke = true;
            for (int j = i; j + 1 < argc; ++j) {
                argv[j] = argv[j + 1];
            }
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
