// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// A seeded monkey on the real window: random clicks on every control, at every moment, also
// while runs (nested ones among them) are on the stack, with the window's invariants checked
// after every action. The program's own message loop runs it; once the budget of actions is
// spent, the monkey stops every run and closes the window, and the loop must end.
//
//   VARNHOLT_MONKEY_SEED     seed of the action sequence (default below); printed on failure
//   VARNHOLT_MONKEY_ACTIONS  number of user actions (default 12000)
#include "Abuse.h"

#include <QSplitterHandle>

#include <array>
#include <deque>
#include <random>
#include <sstream>

namespace {

constexpr unsigned long DefaultSeed = 20261218;
constexpr unsigned long DefaultActions = 12000;

class Monkey : public TAbuseTest {
protected:
    void SetUp() override {
        TAbuseTest::SetUp();
        // The step delays and pause passes would make the monkey slow, not harder: count them.
        W->SetSleep([](std::uint32_t) { ++Sleeps; });
        Sleeps = 0;
    }

    enum class TAction {
        Stop,
        Pause,
        Play,
        StopPlayNow,    // both clicks in this pass: a nested run when one is on the stack
        StopPlayQueued, // both clicks queued for the next pass
        PlayPauseNow,   // resume and pause again in one pass
        SpinnerStep,
        SpinnerKey,
        SpinnerToEnd, // to 1 or 16 and one step further
        TypeIntoSize,
        ShowText,
        PauseAfterSolution,
        Animate,
        SizeToBoard,
        SingleStep,
        SpeedKey,
        SpeedClick,
        HotSpot,
        DragBar,
        ClickBoard,
        Count
    };

    static const char *Name(TAction action) {
        static constexpr std::array<const char *, std::size_t(TAction::Count)> names{
            "Stop",       "Pause",       "Play",        "Stop+Play",   "Stop+Play queued",
            "Play+Pause", "spinner",     "spinner key", "spinner end", "type into size",
            "text",       "pause after", "animate",     "size window", "single step",
            "speed key",  "speed click", "hot spot",    "drag bar",    "click board"};
        return names[std::size_t(action)];
    }

    // How often each action comes, against one another. Most passes do nothing at all (Idle),
    // so that short runs get to their end now and then.
    static constexpr std::array<int, std::size_t(TAction::Count)> Weights{
        10, 8, 12, 4, 4, 2, 10, 2, 1, 1, 3, 2, 3, 2, 2, 3, 1, 1, 1, 1};
    static constexpr double Idle = 0.75;

    // One pass of the monkey: runs from every pass of message handling, at whatever depth.
    void Pass() {
        ++Passes;
        // Runs that got to their end, for the record: each one's hint turns from working to done.
        const bool done = Hint().startsWith(QStringLiteral("(Done)"));
        if (done && Working) {
            ++Finished;
        }
        Working = Hint().startsWith(QStringLiteral("(Working)"));
        // An error box is a fault here; it is noted and dismissed so the run can go on.
        for (const QString &text : DismissErrorBoxes()) {
            ADD_FAILURE() << "error box: " << text.toStdString() << Recent();
        }
        if (Done) {
            Close();
            return;
        }
        if (Actions >= Budget) {
            Done = true;
            Close();
            return;
        }
        if (std::uniform_real_distribution<double>(0, 1)(Random) < Idle) {
            return;
        }
        const auto action =
            TAction(std::discrete_distribution<int>(Weights.begin(), Weights.end())(Random));
        Act(action);
        Check(Name(action));
    }

    void Check(const char *after) {
        if (Failed) {
            return;
        }
        const std::string broken = BrokenInvariant(Closed);
        if (!broken.empty()) {
            Failed = true;
            ADD_FAILURE() << "after action " << Actions << " (" << after << "): " << broken
                          << Recent();
        }
        MostDepth = std::max(MostDepth, W->GetRunDepth());
        WidestWindow = std::max(WidestWindow, W->width());
    }

    void Note(const char *what) {
        ++Actions;
        History.push_back(std::to_string(Actions) + " " + what + " (depth " +
                          std::to_string(W->GetRunDepth()) + ", size " +
                          std::to_string(Spinner->Position()) + ")");
        if (History.size() > 24) {
            History.pop_front();
        }
    }

    std::string Recent() const {
        std::ostringstream text;
        text << "\nlast actions:";
        for (const std::string &line : History) {
            text << "\n  " << line;
        }
        return text.str();
    }

    void ClickRun(TSpeedButton *button, const char *what) {
        Note(what);
        RunButtonPressed = true;
        Click(button);
    }

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(Random); }

    void Act(TAction action) {
        switch (action) {
        case TAction::Stop:
            ClickRun(Stop, "Stop");
            break;
        case TAction::Pause:
            ClickRun(Pause, "Pause");
            break;
        case TAction::Play:
            ClickRun(Play, "Play");
            break;
        case TAction::StopPlayNow:
            ClickRun(Stop, "Stop (pair)");
            ClickRun(Play, "Play (pair)");
            break;
        case TAction::StopPlayQueued:
            Note("Stop queued");
            Note("Play queued");
            Queued.Post(Stop);
            Queued.Post(Play);
            break;
        case TAction::PlayPauseNow:
            ClickRun(Play, "Play (pair)");
            ClickRun(Pause, "Pause (pair)");
            break;
        case TAction::SpinnerStep:
            // Mostly small boards, so that runs finish now and then.
            if (Pick(0, 99) < (Spinner->Position() <= 6 ? 50 : 20)) {
                Note("spinner up");
                StepUp();
            } else {
                Note("spinner down");
                StepDown();
            }
            break;
        case TAction::SpinnerKey: {
            const bool up = Pick(0, 99) < (Spinner->Position() <= 6 ? 50 : 20);
            Note(up ? "key up in size" : "key down in size");
            QTest::keyClick(Edit, up ? Qt::Key_Up : Qt::Key_Down);
            break;
        }
        case TAction::SpinnerToEnd: {
            const bool up = Pick(0, 3) == 0;
            for (int i = 0; i < 17; ++i) {
                Note(up ? "spinner up to 16" : "spinner down to 1");
                up ? StepUp() : StepDown();
                if (i < 16) {
                    // Every step is a user action: the invariants hold after each of them.
                    Check("spinner step to an end");
                }
            }
            break;
        }
        case TAction::TypeIntoSize:
            Note("type into size");
            QTest::keyClicks(Edit, QStringLiteral("9"));
            break;
        case TAction::ShowText:
            Note("text messages");
            Click(ShowText);
            break;
        case TAction::PauseAfterSolution:
            Note("pause after solution");
            Click(PauseAfterSolution);
            break;
        case TAction::Animate:
            Note("animate");
            Click(Animate);
            break;
        case TAction::SizeToBoard:
            Note("size window");
            Click(SizeToBoard);
            break;
        case TAction::SingleStep:
            Note("single step");
            Click(SingleStep);
            break;
        case TAction::SpeedKey: {
            static constexpr std::array<Qt::Key, 6> keys{Qt::Key_Left,   Qt::Key_Right,
                                                         Qt::Key_PageUp, Qt::Key_PageDown,
                                                         Qt::Key_Home,   Qt::Key_End};
            Note("speed key");
            QTest::keyClick(Speed, keys[std::size_t(Pick(0, 5))]);
            break;
        }
        case TAction::SpeedClick:
            Note("speed click");
            QTest::mouseClick(Speed, Qt::LeftButton, {},
                              QPoint(Pick(0, Speed->width() - 1), Speed->height() / 2));
            break;
        case TAction::HotSpot: {
            Note("hot spot");
            QSplitterHandle *bar = Splitter->handle(1);
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              Splitter->HotSpotRect().center() - bar->pos());
            break;
        }
        case TAction::DragBar: {
            Note("drag bar");
            QSplitterHandle *bar = Splitter->handle(1);
            const QPoint from(bar->width() / 2, 4);
            const int distance = Pick(-120, 120);
            QTest::mousePress(bar, Qt::LeftButton, {}, from);
            const QPoint start = bar->mapTo(Splitter, from);
            for (int step = 1; step <= 4; ++step) {
                QTest::mouseMove(bar,
                                 bar->mapFrom(Splitter, start + QPoint(distance * step / 4, 0)));
            }
            QTest::mouseRelease(bar, Qt::LeftButton, {},
                                bar->mapFrom(Splitter, start + QPoint(distance, 0)));
            break;
        }
        case TAction::ClickBoard:
            Note("click board");
            Click(W->GetBoard());
            break;
        case TAction::Count:
            break;
        }
    }

    // Once the budget is spent: stop every run and close, again as long as a run on the stack
    // goes on (a nested run that finishes clears the stop, and the one below it resumes).
    void Close() {
        ++ClosingPasses;
        if (!Closed) {
            Closed = true;
            Click(Stop);
            W->close();
            Check("close");
            return;
        }
        if (W->GetRunDepth() > 0 && StopRequested == 0) {
            ++ExtraCloses;
            W->close();
        }
        if (ClosingPasses == 100000) {
            ADD_FAILURE() << "the runs did not unwind after the close: depth " << W->GetRunDepth()
                          << Recent();
        }
    }

    static inline std::uint64_t Sleeps = 0;
    std::mt19937 Random;
    unsigned long Budget = 0;
    unsigned long Actions = 0;
    std::uint64_t Passes = 0;
    std::uint64_t ClosingPasses = 0;
    int ExtraCloses = 0;
    int Finished = 0;
    int WidestWindow = 0;
    bool Working = false;
    std::int32_t MostDepth = 0;
    bool Done = false;
    bool Closed = false;
    bool Failed = false;
    std::deque<std::string> History;
    TQueuedClicks Queued;
};

TEST_F(Monkey, RandomActionsKeepTheWindowConsistentAndTheCloseEndsTheLoop) {
    const unsigned long seed = EnvNumber("VARNHOLT_MONKEY_SEED", DefaultSeed);
    Budget = std::max(EnvNumber("VARNHOLT_MONKEY_ACTIONS", DefaultActions), 1UL);
    SCOPED_TRACE("VARNHOLT_MONKEY_SEED=" + std::to_string(seed));
    Random.seed(static_cast<std::mt19937::result_type>(seed));
    // The queued clicks are all on the run buttons.
    Queued.BeforeClick = [this](QWidget *) { RunButtonPressed = true; };
    ASSERT_EQ(BrokenInvariant(false), "");
    ASSERT_FALSE(Application->Terminated()) << "run this test in a process of its own";

    TProbe probe([this] { Pass(); });
    // The program's own loop: it ends once the close has come and every run has unwound.
    Application->Run();

    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(W->GetRunDepth(), 0);
    EXPECT_GE(Actions, Budget);
    EXPECT_TRUE(W->isVisible()) << "the window went before the loop ended";
    EXPECT_TRUE(ErrorBoxes().isEmpty());
    std::cout << "monkey: seed " << seed << ", " << Actions << " actions in " << Passes
              << " passes, " << Finished << " runs finished, deepest nesting " << MostDepth << ", "
              << Sleeps << " sleeps, " << ExtraCloses << " extra closes, window up to "
              << WidestWindow << " pixels wide\n";
    RecordProperty("Actions", std::to_string(Actions));
    RecordProperty("DeepestNesting", std::to_string(MostDepth));
}

} // namespace
