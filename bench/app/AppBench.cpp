// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// What the main window adds to a run of the search. Needs an X server with a notification area:
// run under tests/support/xvfb-run-test --tray.
//
//   EventHandling   a whole size-10 run, animation and text off, speed 100: the cost of each
//                   handled event against the same number of message-handling passes alone;
//                   also with the repaints of the board or the status bar switched off, to
//                   tell what the run's solutions cost from what their repaints cost
//   SolutionParts   what one solution does, item by item, each followed by message handling:
//                   status panel 1, the hint, the board's redraw, and all of it together
//   MessageLine     one message line as a run writes it (format, AddMessage, message handling),
//                   on an empty memo and after a million lines; AddMessage alone; peak memory
//   CountRun        a whole count run (animation and text off, speed 100) of size 10 or 12,
//                   timed as ReferenceCount's, the least drawing Qt allows for it
//   AnimatedStep    a whole size-8 run, animation on, speed 100: the cost of each drawn step
//                   against the repaint of the squares it changed, alone
#include "Application.h"
#include "BenchControls.h"
#include "BenchMain.h"
#include "BenchWindow.h"
#include "MessagePane.h"
#include "ProcStatus.h"
#include "QueensSearch.h"
#include "SearchEvents.h"
#include "TrayIcon.h"
#include "VOvevazMain.h"
#include "VisualBoard.h"

#include <QEvent>
#include <QPaintEvent>
#include <QStatusBar>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

using bench::Control;
using bench::Window;

// Builds a fresh board of the given size, every square not yet drawn.
void NewBoard(int size) {
    if (bench::GridSize() == size) {
        bench::StepSizeTo(size == 16 ? size - 1 : size + 1);
    }
    bench::StepSizeTo(size);
    Application->ProcessMessages();
}

// The events of a completed search that the window handles (all but the stop polls), with the
// snapshot each one carries.
struct TRecordedEvent {
    std::uint32_t Event;
    std::vector<std::uint8_t> Board;
};
std::vector<TRecordedEvent> *Recording = nullptr;
std::int32_t RecordingSize = 0;
std::int64_t HandledCount = 0;

std::int32_t CountEvent(const std::uint8_t *board, std::uint32_t event, std::int32_t, std::int32_t,
                        std::int32_t, std::int32_t) {
    if (event == seQueryStop) {
        return 0;
    }
    ++HandledCount;
    if (Recording != nullptr) {
        Recording->push_back({event, {board, board + RecordingSize * RecordingSize}});
    }
    return 0;
}

std::int64_t HandledEvents(std::int32_t size) {
    HandledCount = 0;
    SolveQueens(size, CountEvent);
    return HandledCount;
}

double PeakRssMegabytes() {
    return double(bench::StatusKilobytes("VmHWM")) / 1024.0;
}

// What a run repaints, switched off for a measurement: the calls that change the board and the
// status bar still run in full, only the repaint they ask for is not done.
enum TRepaintsOff { roNone = 0, roBoard = 1, roStatusBar = 2, roBoth = 3 };

void SetRepaints(std::int64_t off, bool enabled) {
    if ((off & roBoard) != 0) {
        Window()->GetBoard()->setUpdatesEnabled(enabled);
    }
    if ((off & roStatusBar) != 0) {
        Control<QWidget>("barStatus")->setUpdatesEnabled(enabled);
    }
    Application->ProcessMessages();
}

// Arg: which repaints are off (TRepaintsOff).
void BM_EventHandling(benchmark::State &state) {
    bench::SetRunOptions(false, false);
    NewBoard(10);
    const std::int64_t events = HandledEvents(10);
    double run = 0;
    double floor = 0;
    for (auto _ : state) {
        SetRepaints(state.range(0), false);
        const auto start = Clock::now();
        bench::Play();
        const auto ran = Clock::now();
        for (std::int64_t i = 0; i < events; ++i) {
            Application->ProcessMessages();
        }
        const auto floored = Clock::now();
        SetRepaints(state.range(0), true);
        state.SetIterationTime(Seconds(ran - start));
        run += Seconds(ran - start);
        floor += Seconds(floored - ran);
    }
    const double perRun = 1e9 / double(state.iterations()) / double(events);
    state.counters["events"] = double(events);
    state.counters["event_ns"] = run * perRun;
    state.counters["floor_ns"] = floor * perRun;
    state.counters["ratio"] = run / floor;
    // What the run spends beyond the floor, spread over its solutions.
    state.counters["extra_us_per_solution"] =
        (run - floor) * 1e6 / double(state.iterations()) / double(Window()->GetSolutionCount());
}
BENCHMARK(BM_EventHandling)
    ->ArgName("repaints_off")
    ->Arg(roNone)
    ->Arg(roBoard)
    ->Arg(roStatusBar)
    ->Arg(roBoth)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Arg: the board size. A count run: animation and text off, speed 100, one whole run per
// iteration, as Play does it. Timed as ReferenceCount's BM_CountRun, the least a count run can
// draw with plain Qt, so that the two compare like for like (bench/support/compare's count-run).
void BM_CountRun(benchmark::State &state) {
    bench::SetRunOptions(false, false);
    NewBoard(std::int32_t(state.range(0)));
    double run = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        bench::Play();
        const auto ran = Clock::now();
        state.SetIterationTime(Seconds(ran - start));
        run += Seconds(ran - start);
    }
    const double solutions = double(Window()->GetSolutionCount());
    state.counters["solutions"] = solutions;
    state.counters["us_per_solution"] = run * 1e6 / double(state.iterations()) / solutions;
}
BENCHMARK(BM_CountRun)
    ->ArgName("size")
    ->Arg(10)
    ->Arg(12)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The search alone, with a callback that only answers the polls: the part of a run's cost that
// is the search's own.
std::int32_t AnswerOnly(const std::uint8_t *, std::uint32_t event, std::int32_t, std::int32_t,
                        std::int32_t, std::int32_t) {
    return event == seQueryStop ? StopRequested : 0;
}

void BM_SearchAlone(benchmark::State &state) {
    const std::int64_t events = HandledEvents(10);
    StopRequested = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SolveQueens(10, AnswerOnly));
    }
    state.counters["event_ns"] =
        benchmark::Counter(double(events), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_SearchAlone)->Unit(benchmark::kMillisecond);

void BM_HandlerAlone(benchmark::State &state) {
    bench::SetRunOptions(false, false);
    const std::uint8_t board[100] = {};
    for (auto _ : state) {
        SearchEventHandler(board, std::uint32_t(state.range(0)), 3, 4, 1, 2);
    }
}
BENCHMARK(BM_HandlerAlone)->Arg(0)->Arg(6);

void BM_ProcessMessagesAlone(benchmark::State &state) {
    bench::SetRunOptions(false, false);
    for (auto _ : state) {
        Application->ProcessMessages();
    }
}
BENCHMARK(BM_ProcessMessagesAlone);

// Counts the layout requests and paints that reach the watched widgets.
class TRepaintWatch : public QObject {
public:
    void Watch(QWidget *widget, std::int64_t *layoutRequests, std::int64_t *paints) {
        FWatched.push_back({widget, layoutRequests, paints});
        widget->installEventFilter(this);
    }
    ~TRepaintWatch() override {
        for (const auto &watched : FWatched) {
            watched.Widget->removeEventFilter(this);
        }
    }
    TRepaintWatch() = default;
    TRepaintWatch(const TRepaintWatch &) = delete;
    TRepaintWatch &operator=(const TRepaintWatch &) = delete;

protected:
    bool eventFilter(QObject *object, QEvent *event) override {
        for (const auto &watched : FWatched) {
            if (watched.Widget != object) {
                continue;
            }
            if (event->type() == QEvent::LayoutRequest && watched.LayoutRequests != nullptr) {
                ++*watched.LayoutRequests;
            }
            if (event->type() == QEvent::Paint && watched.Paints != nullptr) {
                ++*watched.Paints;
            }
        }
        return false;
    }

private:
    struct TWatched {
        QWidget *Widget;
        std::int64_t *LayoutRequests;
        std::int64_t *Paints;
    };
    std::vector<TWatched> FWatched;
};

// The solutions of a completed search of the given size, in the order the search finds them.
// Only the solutions are kept: the memory a whole recording takes would show in the peak
// memory that the message-line benchmark reports.
std::vector<std::vector<std::uint8_t>> *SolutionRecording = nullptr;

std::int32_t KeepSolution(const std::uint8_t *board, std::uint32_t event, std::int32_t,
                          std::int32_t, std::int32_t, std::int32_t) {
    if (event == seSolution) {
        SolutionRecording->push_back({board, board + RecordingSize * RecordingSize});
    }
    return 0;
}

std::vector<std::vector<std::uint8_t>> Solutions(std::int32_t size) {
    std::vector<std::vector<std::uint8_t>> solutions;
    SolutionRecording = &solutions;
    RecordingSize = size;
    SolveQueens(size, KeepSolution);
    SolutionRecording = nullptr;
    return solutions;
}

enum TSolutionPart {
    spNothing = 0,   // message handling alone
    spPanelText = 1, // the new text of status panel 1
    spHint = 2,      // the new hint of the notification icon
    spBoard = 3,     // the board drawn with the next solution
    spWhole = 4,     // all three, as a run does them for a solution
};

// One part of a solution's work and the message handling after it. Not inlined, so that a
// profiler (valgrind --tool=callgrind --toggle-collect='*DoSolutionPart*') can count its
// instructions apart from the benchmark's own.
[[gnu::noinline]] void DoSolutionPart(TSolutionPart part, std::int32_t count,
                                      const std::uint8_t *solution) {
    TfrmVOvevazMain *window = frmVOvevazMain;
    switch (part) {
    case spPanelText:
        window->SetStatusPanelText(1, QStringLiteral("Solutions found: %1").arg(count));
        break;
    case spHint:
        window->GetTrayIcon()->SetHint(QStringLiteral("(Working) Solutions found: %1").arg(count));
        break;
    case spBoard:
        window->GetBoard()->ShowBoard(solution);
        break;
    case spWhole:
        window->CountSolution();
        window->GetBoard()->ShowBoard(solution);
        break;
    default:
        break;
    }
    Application->ProcessMessages();
}

// Arg: the part (TSolutionPart). Runs through the 724 solutions of size 10 in the order a run
// draws them, one part and one message handling each.
void BM_SolutionParts(benchmark::State &state) {
    constexpr std::int32_t Size = 10;
    TfrmVOvevazMain *window = Window();
    bench::SetRunOptions(false, false);
    NewBoard(Size);
    const auto solutions = Solutions(Size);
    auto *bar = Control<QStatusBar>("barStatus");

    std::int64_t windowLayouts = 0;
    std::int64_t barLayouts = 0;
    std::int64_t barPaints = 0;
    std::int64_t panelPaints = 0;
    TRepaintWatch watch;
    watch.Watch(window, &windowLayouts, nullptr);
    watch.Watch(bar, &barLayouts, &barPaints);
    for (const char *panel : {"pnlStatus0", "pnlStatus1", "pnlStatus2"}) {
        watch.Watch(Control<QWidget>(panel), nullptr, &panelPaints);
    }
    Application->ProcessMessages();
    windowLayouts = barLayouts = barPaints = panelPaints = 0;

    std::int32_t count = 0;
    std::size_t next = 0;
    const auto part = TSolutionPart(state.range(0));
    for (auto _ : state) {
        DoSolutionPart(part, ++count, solutions[next].data());
        next = (next + 1) % solutions.size();
    }
    const double iterations = double(state.iterations());
    state.counters["window_layouts"] = double(windowLayouts) / iterations;
    state.counters["bar_layouts"] = double(barLayouts) / iterations;
    state.counters["bar_paints"] = double(barPaints) / iterations;
    state.counters["panel_paints"] = double(panelPaints) / iterations;
}
BENCHMARK(BM_SolutionParts)
    ->ArgName("part")
    ->DenseRange(spNothing, spWhole)
    ->Unit(benchmark::kMicrosecond);

// Arg: lines in the memo before measuring.
void BM_MessageLine(benchmark::State &state) {
    TfrmVOvevazMain *window = Window();
    bench::SetRunOptions(false, true);
    auto *memo = Control<TMessagePane>("mmoInfo");
    memo->Clear();
    Application->ProcessMessages();
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        window->AddMessage("Collision. 12,7 with 11,6");
    }
    Application->ProcessMessages();
    for (auto _ : state) {
        SearchEventHandler(nullptr, seCollision, 11, 6, 10, 5);
    }
    state.counters["lines_held"] = double(memo->LineCount());
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
    memo->Clear();
    Application->ProcessMessages();
}
BENCHMARK(BM_MessageLine)->Arg(0)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_AddMessageAlone(benchmark::State &state) {
    TfrmVOvevazMain *window = Window();
    bench::SetRunOptions(false, true);
    auto *memo = Control<TMessagePane>("mmoInfo");
    memo->Clear();
    for (auto _ : state) {
        window->AddMessage("Collision. 12,7 with 11,6");
    }
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
    memo->Clear();
    Application->ProcessMessages();
}
BENCHMARK(BM_AddMessageAlone)->Unit(benchmark::kNanosecond);

// Counts the paints of the board's squares, and those of a square whose value had not changed
// since its last paint: a picture given to an unchanged square would show up there. A square is
// painted by its cell's own paint, or, where the board draws its cells, by a paint of the board
// that covers it.
class TSquarePaints : public QObject {
public:
    explicit TSquarePaints(TVisualBoard *board) : FBoard(board) {
        board->installEventFilter(this);
        for (std::int32_t r = 0; r < board->GetRowCount(); ++r) {
            for (std::int32_t c = 0; c < board->GetColCount(); ++c) {
                board->Cell(r, c)->installEventFilter(this);
                board->Cell(r, c)->setProperty("square", r * board->GetColCount() + c);
                FLastPainted.push_back(-2);
            }
        }
    }
    std::int64_t Paints = 0;
    std::int64_t Unchanged = 0;
    bool Watching = true;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Paint || !Watching) {
            return false;
        }
        if (watched != FBoard) {
            Count(watched->property("square").toInt());
            return false;
        }
        const QRegion &region = static_cast<QPaintEvent *>(event)->region();
        const std::int32_t cols = FBoard->GetColCount();
        for (std::int32_t i = 0; i < FBoard->GetRowCount() * cols; ++i) {
            if (region.intersects(FBoard->Cell(i / cols, i % cols)->geometry())) {
                Count(i);
            }
        }
        return false;
    }

private:
    void Count(int square) {
        const std::int32_t value =
            FBoard->ShownValue(square / FBoard->GetColCount(), square % FBoard->GetColCount());
        ++Paints;
        if (value == FLastPainted[std::size_t(square)]) {
            ++Unchanged;
        }
        FLastPainted[std::size_t(square)] = value;
    }

    TVisualBoard *FBoard;
    std::vector<std::int32_t> FLastPainted;
};

// Marks a square for repainting: its cell, or, where the board draws its cells, the board there.
void RepaintSquare(TVisualBoard *board, int row, int col) {
    QWidget *cell = board->Cell(row, col);
    if (cell->updatesEnabled()) {
        cell->update();
    } else {
        board->update(cell->geometry());
    }
}

void BM_AnimatedStep(benchmark::State &state) {
    constexpr std::int32_t Size = 8;
    bench::SetRunOptions(true, false);
    std::vector<TRecordedEvent> steps;
    Recording = &steps;
    RecordingSize = Size;
    HandledEvents(Size);
    Recording = nullptr;
    // The squares each step changes, as a board that starts with nothing drawn sees them.
    std::vector<std::vector<int>> changed;
    std::vector<std::int32_t> shown(Size * Size, -1);
    std::int64_t changes = 0;
    for (const auto &step : steps) {
        std::vector<int> squares;
        // Every handled event draws but the last, the end of the search.
        for (int i = 0; i < Size * Size && step.Event != seNoMoreSolutions; ++i) {
            const std::int32_t value = step.Board[std::size_t(i)];
            if (shown[std::size_t(i)] != value) {
                shown[std::size_t(i)] = value;
                squares.push_back(i);
            }
        }
        changes += std::int64_t(squares.size());
        changed.push_back(std::move(squares));
    }

    double run = 0;
    double floor = 0;
    std::int64_t paints = 0;
    std::int64_t unchanged = 0;
    for (auto _ : state) {
        NewBoard(Size);
        TVisualBoard *board = Window()->GetBoard();
        TSquarePaints counter(board);
        const auto start = Clock::now();
        bench::Play();
        const auto ran = Clock::now();
        counter.Watching = false;
        for (const auto &squares : changed) {
            for (int i : squares) {
                RepaintSquare(board, i / Size, i % Size);
            }
            Application->ProcessMessages();
        }
        const auto floored = Clock::now();
        state.SetIterationTime(Seconds(ran - start));
        run += Seconds(ran - start);
        floor += Seconds(floored - ran);
        paints += counter.Paints;
        unchanged += counter.Unchanged;
    }
    const double iterations = double(state.iterations());
    const double perStep = 1e9 / iterations / double(steps.size());
    state.counters["steps"] = double(steps.size());
    state.counters["step_ns"] = run * perStep;
    state.counters["floor_ns"] = floor * perStep;
    state.counters["ratio"] = run / floor;
    state.counters["squares_changed"] = double(changes);
    state.counters["square_paints"] = double(paints) / iterations;
    state.counters["unchanged_repaints"] = double(unchanged) / iterations;
}
BENCHMARK(BM_AnimatedStep)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return bench::RunWindowBenchmarks(argc, argv);
}
