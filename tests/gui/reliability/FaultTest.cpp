// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// Faults injected into the window through the link seams of FaultSeams.h: exceptions raised
// inside the search's event handler at random points of a run, inside a pause wait and inside
// handlers that run nested in a run, and board rebuilds that fail for want of memory. Each
// fault must be shown in the error box, the loop must go on, nothing may leak (the sanitizer
// build checks that) and the window must work afterwards.
//
//   VARNHOLT_FAULT_SEED  seed of the fault points (default below); printed on failure
#include "Abuse.h"
#include "FaultSeams.h"

#include "Exception.h"

#include <new>
#include <ostream>
#include <random>

namespace {

constexpr unsigned long DefaultSeed = 4711;
const QString InjectedText = QStringLiteral("Injected fault.");

// Counts down the events that reach the handler; the one that reaches zero raises the fault.
std::int64_t EventsUntilFault = 0;
std::uint64_t EventsSeen = 0;
void FaultAtEvent(std::uint32_t /*event*/) {
    ++EventsSeen;
    if (EventsUntilFault > 0 && --EventsUntilFault == 0) {
        throw Exception("Injected fault");
    }
}

// Sleeps counted down the same way.
std::int64_t SleepsUntilFault = 0;
void FaultAtSleep(std::uint32_t /*milliseconds*/) {
    if (SleepsUntilFault > 0 && --SleepsUntilFault == 0) {
        throw Exception("Injected fault");
    }
}

// The rebuild stage that fails next (0: the board cannot be made, 1: it is made but cannot be
// put in place), -1 for none; it fails once.
int FailingRebuildStage = -1;
void FaultAtRebuild(int stage) {
    if (stage == FailingRebuildStage) {
        FailingRebuildStage = -1;
        throw std::bad_alloc();
    }
}

class Fault : public TAbuseTest {
protected:
    void SetUp() override {
        TAbuseTest::SetUp();
        Seed = EnvNumber("VARNHOLT_FAULT_SEED", DefaultSeed);
        Random.seed(static_cast<std::mt19937::result_type>(Seed));
        EventsUntilFault = 0;
        EventsSeen = 0;
        SleepsUntilFault = 0;
        FailingRebuildStage = -1;
        FaultSeams::SearchEvent = &FaultAtEvent;
        FaultSeams::BoardRebuild = &FaultAtRebuild;
        W->SetSleep(&FaultAtSleep);
        RunButtonPressed = true; // every test here clicks Play first
    }
    void TearDown() override {
        FaultSeams::SearchEvent = nullptr;
        FaultSeams::BoardRebuild = nullptr;
        TAbuseTest::TearDown();
    }

    // Clicks Play and, in every pass of message handling until the run is over, dismisses the
    // error boxes (noting their texts) and then runs `step`.
    void PlayNoting(const std::function<void()> &step = [] {}) {
        PlayWith([&] {
            const QStringList texts = DismissErrorBoxes();
            Boxes += texts;
            if (texts.isEmpty()) {
                step();
            }
        });
    }

    // Events and polls a full run of `size` hands the handler.
    std::uint64_t EventsOfARun(int size) {
        StepTo(size);
        EventsSeen = 0;
        Click(Play);
        return EventsSeen;
    }

    // A later run works: a full run of size 5 from a fresh board, all of it written.
    void ExpectAFullRunWorks() {
        if (Spinner->Position() == 5) {
            StepUp();
        }
        StepTo(5);
        SetChecked(ShowText, true);
        Boxes.clear();
        PlayNoting();
        EXPECT_EQ(Boxes, QStringList());
        EXPECT_EQ(LastLine(), QStringLiteral("No more solutions."));
        EXPECT_EQ(W->GetSolutionCount(), 10);
        EXPECT_EQ(Hint(), QStringLiteral("(Done) Solutions found: 10"));
        EXPECT_EQ(W->GetRunDepth(), 0);
        EXPECT_EQ(BrokenInvariant(false), "");
    }

    unsigned long Seed = 0;
    std::mt19937 Random;
    QStringList Boxes;
};

struct TRandomFault {
    const char *Name;
    bool SingleStep; // the run pauses after every event, and Play lets the next one through
    bool Nested;     // the fault comes in a run nested in another one
};

// Names the case in test output, so that the test's name stays the same from build to build.
void PrintTo(const TRandomFault &fault, std::ostream *out) {
    *out << fault.Name;
}

class RandomFault : public Fault, public ::testing::WithParamInterface<TRandomFault> {};

TEST_P(RandomFault, IsShownTheRunEndsAndTheNextRunWorks) {
    SCOPED_TRACE("VARNHOLT_FAULT_SEED=" + std::to_string(Seed));
    SetChecked(ShowText, true);
    for (int round = 0; round < 12; ++round) {
        const int size = std::uniform_int_distribution<int>(4, 6)(Random);
        const std::uint64_t events = EventsOfARun(size);
        const auto at =
            std::uniform_int_distribution<std::int64_t>(1, std::int64_t(events))(Random);
        SCOPED_TRACE("round " + std::to_string(round) + ": size " + std::to_string(size) +
                     ", fault at event " + std::to_string(at) + " of " + std::to_string(events));
        SetChecked(SingleStep, GetParam().SingleStep);
        Boxes.clear();
        // Counted from the first event of the run that is to fail.
        EventsUntilFault = GetParam().Nested ? 0 : at;
        bool nested = false;
        std::int32_t depthAtBox = -1;
        qsizetype linesAtBox = -1;
        PlayWith([&] {
            const QStringList texts = DismissErrorBoxes();
            if (!texts.isEmpty()) {
                Boxes += texts;
                depthAtBox = W->GetRunDepth();
                linesAtBox = LineCount();
                return;
            }
            if (GetParam().Nested && !nested && LineCount() == 3) {
                // Stop and Play in one pass: the fault comes in the run started here.
                nested = true;
                Click(Stop);
                EventsUntilFault = at;
                Click(Play);
                return;
            }
            if (W->GetRunState() == rsPaused) {
                Click(Play);
            }
        });
        EXPECT_EQ(Boxes, QStringList{InjectedText});
        EXPECT_EQ(EventsUntilFault, 0) << "the fault did not come";
        // Shown at the boundary of the Play click that started the failed run: in the run below
        // it, if there is one.
        EXPECT_EQ(depthAtBox, GetParam().Nested ? 1 : 0);
        // A run ended by a fault ends as a stopped one, and so do the runs below it: nothing is
        // written after the box, and the window is ready for the next Play.
        EXPECT_EQ(LineCount(), linesAtBox);
        EXPECT_EQ(W->GetRunDepth(), 0);
        EXPECT_EQ(W->GetRunState(), rsReady);
        EXPECT_EQ(BrokenInvariant(false), "");
        SetChecked(SingleStep, false);
        ExpectAFullRunWorks();
        SetChecked(ShowText, true);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, RandomFault,
                         ::testing::Values(TRandomFault{"Playing", false, false},
                                           TRandomFault{"SingleStep", true, false},
                                           TRandomFault{"Nested", false, true}),
                         [](const auto &item) { return std::string(item.param.Name); });

TEST_F(Fault, InAPauseStartedByTheButtonIsShownAndTheRunBelowStops) {
    SetChecked(ShowText, true);
    StepTo(6);
    bool paused = false;
    std::string brokenAfterFault;
    PlayNoting([&] {
        if (!paused && LineCount() == 5) {
            paused = true;
            // The pause wait's third pass fails.
            SleepsUntilFault = 3;
            Click(Pause);
            brokenAfterFault = BrokenInvariant(false);
        }
    });
    ASSERT_TRUE(paused);
    EXPECT_EQ(Boxes, QStringList{InjectedText});
    EXPECT_EQ(brokenAfterFault, "");
    EXPECT_EQ(W->GetRunState(), rsReady);
    EXPECT_EQ(W->GetRunDepth(), 0);
    EXPECT_NE(LastLine(), QStringLiteral("No more solutions.")) << "the run went on";
    ExpectAFullRunWorks();
}

TEST_F(Fault, InAHandlerNestedInARunIsShownAndTheRunGoesOn) {
    // A handler of the window's other controls, run from the search's message handling.
    // A handler of the window's kind, run at the application's handler boundary as every
    // handler of the window is.
    class TFaultyControl : public QObject {
    protected:
        bool event(QEvent *event) override {
            if (event->type() != QEvent::User) {
                return QObject::event(event);
            }
            Application->CallHandler([] { throw Exception("Injected fault"); });
            return true;
        }
    } control;
    SetChecked(ShowText, true);
    StepTo(6);
    int posted = 0;
    PlayNoting([&] {
        if (posted < 3 && LineCount() == 40 * (posted + 1)) {
            ++posted;
            QCoreApplication::postEvent(&control, new QEvent(QEvent::User));
        }
    });
    EXPECT_EQ(posted, 3);
    EXPECT_EQ(Boxes, (QStringList{InjectedText, InjectedText, InjectedText}));
    EXPECT_EQ(LastLine(), QStringLiteral("No more solutions."));
    EXPECT_EQ(W->GetSolutionCount(), 4);
    EXPECT_EQ(BrokenInvariant(false), "");
}

// ---- Boards that cannot be built ----

TEST_F(Fault, ABoardThatCannotBeMadeLeavesNoBoardAndTheWindowWorksOn) {
    SetChecked(ShowText, true);
    StepTo(4);
    const QSize before = W->size();
    FailingRebuildStage = 0;
    // The spinner's step shows the failure in the error box; the probe dismisses it.
    TProbe dismiss([&] { Boxes += DismissErrorBoxes(); });
    StepUp();
    EXPECT_EQ(Boxes, QStringList{QStringLiteral("std::bad_alloc.")});
    // No board, and nothing left of the old one.
    EXPECT_EQ(W->GetBoard(), nullptr);
    EXPECT_TRUE(BoardPanel->findChildren<TVisualBoard *>().isEmpty());
    EXPECT_EQ(Spinner->Position(), 5);
    EXPECT_EQ(W->GetRunState(), rsReady);
    EXPECT_EQ(W->size(), before) << "the window was fitted to a board that is not there";

    // Without a board a run still runs, draws nothing and writes and counts all of it.
    Boxes.clear();
    PlayNoting();
    EXPECT_EQ(Boxes, QStringList());
    EXPECT_EQ(LastLine(), QStringLiteral("No more solutions."));
    EXPECT_EQ(W->GetSolutionCount(), 10);
    // Checking "Size window to board" fits the window as ever.
    SetChecked(SizeToBoard, false);
    SetChecked(SizeToBoard, true);
    EXPECT_EQ(W->GetBoard(), nullptr);

    // The next step of the spinner builds a board again.
    StepUp();
    ASSERT_NE(W->GetBoard(), nullptr);
    EXPECT_EQ(W->GetBoard()->GetRowCount(), 6);
    EXPECT_EQ(BrokenInvariant(false), "");
    ExpectAFullRunWorks();
}

TEST_F(Fault, ABoardThatCannotBeMadeDuringARunIsNotDrawnOn) {
    // Animated and single-stepped: the run on the stack draws at its next events, of which a
    // solution comes even after the stop that the size change asks for.
    SetChecked(ShowText, true);
    SetChecked(SingleStep, true);
    StepTo(4);
    bool failed = false;
    std::string broken;
    PlayNoting([&] {
        // Paused right after the last row's acceptance: the solution follows, stop or not.
        if (!failed && LastLine() == QStringLiteral("Accepted at 4,3.") &&
            W->GetRunState() == rsPaused) {
            failed = true;
            FailingRebuildStage = 0;
            StepUp();
            return;
        }
        if (failed && broken.empty() && W->GetBoard() != nullptr) {
            broken = "a board came back by itself";
        }
        if (!failed && W->GetRunState() == rsPaused) {
            Click(Play);
        }
    });
    ASSERT_TRUE(failed);
    EXPECT_EQ(broken, "");
    EXPECT_EQ(Boxes, QStringList{QStringLiteral("std::bad_alloc.")});
    EXPECT_EQ(W->GetBoard(), nullptr);
    EXPECT_EQ(LastLine(), QStringLiteral("******* Solution *******"));
    EXPECT_EQ(W->GetSolutionCount(), 1);
    EXPECT_EQ(W->GetRunDepth(), 0);
    SetChecked(SingleStep, false);
    ExpectAFullRunWorks();
}

TEST_F(Fault, ABoardMadeButNotPutInPlaceIsTheBoardAndIsReplacedLater) {
    SetChecked(ShowText, true);
    StepTo(4);
    FailingRebuildStage = 1;
    TProbe dismiss([&] { Boxes += DismissErrorBoxes(); });
    StepUp();
    EXPECT_EQ(Boxes, QStringList{QStringLiteral("std::bad_alloc.")});
    // The board exists, of the new size, in pnlBoard, and a run draws on it.
    ASSERT_NE(W->GetBoard(), nullptr);
    EXPECT_EQ(W->GetBoard()->GetRowCount(), 5);
    EXPECT_EQ(W->GetBoard()->parentWidget(), BoardPanel);
    Boxes.clear();
    Click(Play);
    EXPECT_EQ(Boxes, QStringList());
    EXPECT_EQ(W->GetSolutionCount(), 10);
    int drawn = 0;
    for (std::int32_t r = 0; r < 5; ++r) {
        for (std::int32_t c = 0; c < 5; ++c) {
            drawn += W->GetBoard()->ShownValue(r, c) >= 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(drawn, 25) << "the run did not draw on the board";
    ExpectAFullRunWorks();
}

} // namespace
