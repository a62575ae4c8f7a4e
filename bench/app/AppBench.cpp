// What the main window adds to a run of the search. Needs an X server with a notification area:
// run under tests/support/xvfb-run-test --tray.
//
//   EventHandling   a whole size-10 run, animation and text off, speed 100: the cost of each
//                   handled event against the same number of message-handling passes alone
//   MessageLine     one message line as a run writes it (format, AddMessage, message handling),
//                   on an empty memo and after a million lines; AddMessage alone; peak memory
//   AnimatedStep    a whole size-8 run, animation on, speed 100: the cost of each drawn step
//                   against the repaint of the squares it changed, alone
#include "Application.h"
#include "MessagePane.h"
#include "QueensSearch.h"
#include "SearchEvents.h"
#include "SpeedButton.h"
#include "TrayIcon.h"
#include "UpDown.h"
#include "VOvevazMain.h"
#include "VisualBoard.h"

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QTest>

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

// Options as a run under measurement wants them: nothing that pauses or sleeps.
void PlainRun(bool animate, bool text) {
    SetOption("chkSingleStep", false);
    SetOption("chkPauseAfterSolution", false);
    SetOption("chkAnimatePlacements", animate);
    SetOption("chkShowTextMessages", text);
    Control<QSlider>("barDelay")->setValue(100);
}

// Builds a fresh board of the given size, every square not yet drawn.
void NewBoard(int size) {
    auto *spinner = Control<TUpDown>("spnGridSize");
    if (spinner->Position() == size) {
        size == 16 ? spinner->StepDown() : spinner->StepUp();
    }
    while (spinner->Position() != size) {
        spinner->Position() < size ? spinner->StepUp() : spinner->StepDown();
    }
    Application->ProcessMessages();
}

void RunOnce() {
    Control<TSpeedButton>("btnPlay")->click();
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

// Peak resident memory of the process, from the kernel's account.
double PeakRssMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return 0;
}

void BM_EventHandling(benchmark::State &state) {
    PlainRun(false, false);
    NewBoard(10);
    const std::int64_t events = HandledEvents(10);
    double run = 0;
    double floor = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        RunOnce();
        const auto ran = Clock::now();
        for (std::int64_t i = 0; i < events; ++i) {
            Application->ProcessMessages();
        }
        const auto floored = Clock::now();
        state.SetIterationTime(Seconds(ran - start));
        run += Seconds(ran - start);
        floor += Seconds(floored - ran);
    }
    const double perRun = 1e9 / double(state.iterations()) / double(events);
    state.counters["events"] = double(events);
    state.counters["event_ns"] = run * perRun;
    state.counters["floor_ns"] = floor * perRun;
    state.counters["ratio"] = run / floor;
}
BENCHMARK(BM_EventHandling)->UseManualTime()->Unit(benchmark::kMillisecond);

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
    PlainRun(false, false);
    const std::uint8_t board[100] = {};
    for (auto _ : state) {
        SearchEventHandler(board, std::uint32_t(state.range(0)), 3, 4, 1, 2);
    }
}
BENCHMARK(BM_HandlerAlone)->Arg(0)->Arg(6);

void BM_ProcessMessagesAlone(benchmark::State &state) {
    PlainRun(false, false);
    for (auto _ : state) {
        Application->ProcessMessages();
    }
}
BENCHMARK(BM_ProcessMessagesAlone);

// What a counted solution costs with the message handling that follows it. Arg 0: the whole
// count (status panel and hint), 1: the status panel alone, 2: the hint alone.
void BM_CountUpdate(benchmark::State &state) {
    TfrmVOvevazMain *window = Window();
    PlainRun(false, false);
    std::int32_t count = 0;
    for (auto _ : state) {
        ++count;
        const QString text = QStringLiteral("Solutions found: %1").arg(count);
        switch (state.range(0)) {
        case 0:
            window->CountSolution();
            break;
        case 1:
            window->SetStatusPanelText(1, text);
            break;
        default:
            window->GetTrayIcon()->SetHint(QStringLiteral("(Working) ") + text);
            break;
        }
        Application->ProcessMessages();
    }
}
BENCHMARK(BM_CountUpdate)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Arg: lines in the memo before measuring.
void BM_MessageLine(benchmark::State &state) {
    TfrmVOvevazMain *window = Window();
    PlainRun(false, true);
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
    PlainRun(false, true);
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
// since its last paint: a picture given to an unchanged square would show up there.
class TSquarePaints : public QObject {
public:
    explicit TSquarePaints(TVisualBoard *board) : FBoard(board) {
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
        if (event->type() == QEvent::Paint && Watching) {
            const int square = watched->property("square").toInt();
            const std::int32_t value =
                FBoard->ShownValue(square / FBoard->GetColCount(), square % FBoard->GetColCount());
            ++Paints;
            if (value == FLastPainted[std::size_t(square)]) {
                ++Unchanged;
            }
            FLastPainted[std::size_t(square)] = value;
        }
        return false;
    }

private:
    TVisualBoard *FBoard;
    std::vector<std::int32_t> FLastPainted;
};

void BM_AnimatedStep(benchmark::State &state) {
    constexpr std::int32_t Size = 8;
    PlainRun(true, false);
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
        RunOnce();
        const auto ran = Clock::now();
        counter.Watching = false;
        for (const auto &squares : changed) {
            for (int i : squares) {
                board->Cell(i / Size, i % Size)->update();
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
    TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Application->DestroyForms();
    frmVOvevazMain = nullptr;
    return 0;
}
