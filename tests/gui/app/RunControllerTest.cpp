// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// Runs of the search from the Play button: what each event writes, draws, counts and pauses,
// and how Stop, Pause, Play, the spinner, the options and the close reach a run on the stack.
#include "WindowFixture.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <climits>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Click(Play) returns when the search has ended, so a test can check the results on the next line.
// To act inside a run, a test gives PlayWith a function that is called repeatedly while the search
// is on the stack, during a pause too. Where such a function clicks Play to nest a run, it sets
// its guard flag first: that click runs a whole search, which calls the same function again before
// the click returns.
class Run : public TWindowTest {
protected:
    // The step delay is the speed bar's maximum minus its position, so the maximum gives 100 - 100
    // = 0. With no step delays, a recorded sleep can come only from the wait of a pause, and
    // several tests below tell pauses by that.
    void SetUp() override {
        TWindowTest::SetUp();
        // No step delays unless a test asks for them: the sleeps are recorded, not slept.
        Speed->setValue(Speed->maximum());
    }
    // Sleeps of the step delay, with no pause in the run.
    std::size_t StepSleeps() const { return SleepCalls().size(); }
};

// ---- Whole runs ----

TEST_F(Run, SizeOneWritesThreeLinesAndFinishes) {
    SetChecked(ShowText, true);
    StepTo(1);
    Click(Play);
    EXPECT_EQ(Lines(),
              (QStringList{"Accepted at 1,1.", "******* Solution *******", "No more solutions."}));
    // A run writes this panel without the leading space that the text of a freshly opened window
    // has.
    EXPECT_EQ(PanelText(1), QStringLiteral("Solutions found: 1"));
    EXPECT_EQ(Hint(), QStringLiteral("(Done) Solutions found: 1"));
    EXPECT_EQ(W->GetRunState(), rsReady);
    EXPECT_EQ(PanelText(0), QStringLiteral(" Ready."));
    EXPECT_TRUE(Stop->Down());
    EXPECT_FALSE(Play->Down());
    EXPECT_EQ(Shown(), Queens({0}));
    // A run that reaches its own end leaves the stop flag clear; a stopped run leaves it set, as
    // the StopPoll tests show.
    EXPECT_EQ(Poll(), 0);
    EXPECT_EQ(W->GetRunDepth(), 0);
}

// On a 2 x 2 board either queen of the first row attacks both squares of the second. The run is
// therefore two rounds of one acceptance, two collisions and one backtrack, plus the end: 2 * 4 +
// 1 = 9 lines. The backtrack line writes its row just as the event carries it, so its row 0 is row
// 1 in the other lines.
TEST_F(Run, SizeTwoWritesEveryStepWithOneBasedSquares) {
    SetChecked(ShowText, true);
    StepTo(2);
    Click(Play);
    EXPECT_EQ(
        Lines(),
        (QStringList{"Accepted at 1,1.", "Collision. 2,1 with 1,1", "Collision. 2,2 with 1,1",
                     "Backtracking to row 0", "Accepted at 1,2.", "Collision. 2,1 with 1,2",
                     "Collision. 2,2 with 1,2", "Backtracking to row 0", "No more solutions."}));
    // The last step drawn is the last backtrack: queens at (0, 1) and (1, 1).
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{0, 1, 0, 1}));
}

// Lines counts one line for each event except the stop polls, which write nothing. For size 4 that
// is 44 collisions, 16 acceptances and 14 backtracks, then 2 solutions and the end: 74 + 2 + 1 =
// 77. Many tests below use 77 as the mark of a complete run of size 4.
struct Completed {
    int Size;
    qsizetype Lines;
    std::int32_t Solutions;
    std::vector<int> LastSolution; // empty: none
};
// GoogleTest finds this overload by argument-dependent lookup and prints the parameter with it;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const Completed &run, std::ostream *out) {
    *out << "size " << run.Size;
}

class CompletedRun : public Run, public ::testing::WithParamInterface<Completed> {};

// Animation is off so that the board still holds the last solution at the end. With it on, the
// backtracks after that solution would be drawn over it.
TEST_P(CompletedRun, EndsWithNoMoreSolutionsAndTheDoneHint) {
    const Completed &want = GetParam();
    SetChecked(ShowText, true);
    SetChecked(Animate, false);
    StepTo(want.Size);
    Click(Play);
    EXPECT_EQ(LineCount(), want.Lines);
    EXPECT_EQ(LastLine(), QStringLiteral("No more solutions."));
    EXPECT_EQ(Lines().count(QStringLiteral("******* Solution *******")), want.Solutions);
    EXPECT_EQ(PanelText(1), QStringLiteral("Solutions found: %1").arg(want.Solutions));
    EXPECT_EQ(Hint(), QStringLiteral("(Done) Solutions found: %1").arg(want.Solutions));
    EXPECT_EQ(W->GetSolutionCount(), want.Solutions);
    EXPECT_TRUE(Stop->Down());
    EXPECT_EQ(W->GetRunState(), rsReady);
    EXPECT_EQ(StepSleeps(), 0U);
    if (want.LastSolution.empty()) {
        // Without animation only solutions are drawn, and there were none.
        EXPECT_EQ(Shown(), std::vector<std::int32_t>(std::size_t(want.Size * want.Size), -1));
    } else {
        // Queens takes the zero-based column of the queen in each row: {2, 0, 3, 1} stands for the
        // squares 1,3 and 2,1 and 3,4 and 4,2 in the memo's one-based numbering.
        EXPECT_EQ(Shown(), Queens(want.LastSolution));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, CompletedRun,
                         ::testing::Values(Completed{2, 9, 0, {}}, Completed{3, 24, 0, {}},
                                           Completed{4, 77, 2, {2, 0, 3, 1}},
                                           Completed{5, 274, 10, {4, 2, 0, 3, 1}}));

TEST_F(Run, StartOfARunShowsPlayingAndTheWorkingHint) {
    // This line gives the start of the run something to clear; with an empty memo the line count
    // of 0 below would prove nothing.
    Memo->Add("left from before");
    std::vector<std::tuple<QString, QString, QString, qsizetype>> seen;
    StepTo(4);
    PlayWith([&] {
        // Just the first call counts: the panels and the hint are read while the search is on the
        // stack, before later events can change them.
        if (seen.empty()) {
            seen.emplace_back(PanelText(0), PanelText(1), Hint(), LineCount());
        }
    });
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(std::get<0>(seen[0]), QStringLiteral(" Playing..."));
    EXPECT_EQ(std::get<1>(seen[0]), QStringLiteral("Solutions found: 0"));
    EXPECT_EQ(std::get<2>(seen[0]), QStringLiteral("(Working) Solutions found: 0"));
    // Text messages are off: the memo was cleared and nothing was written into it.
    EXPECT_EQ(std::get<3>(seen[0]), 0);
    EXPECT_EQ(LineCount(), 0);
}

// ---- The handler called directly ----

struct Direct {
    // The event number is unsigned, so -1 and 0x80000000 reach the handler as large unknown
    // numbers and must end in the same fallback line as 6.
    std::uint32_t Event;
    // Rows and columns are zero-based. Collision and acceptance lines add one to each, so an
    // acceptance at (1, 2) reads "2,3", and -1 reads 0.
    std::int32_t Row, Col, OtherRow, OtherCol;
    const char *Line;
};
void PrintTo(const Direct &event, std::ostream *out) {
    *out << "event " << event.Event << " (" << event.Row << ", " << event.Col << ", "
         << event.OtherRow << ", " << event.OtherCol << ")";
}

class HandlerLine : public Run, public ::testing::WithParamInterface<Direct> {};

// Calls the handler as the search would, but with no run started by Play. The line must be written
// all the same, while the snapshot must be left undrawn.
TEST_P(HandlerLine, WritesItsLineAndAnswersZero) {
    SetChecked(ShowText, true);
    const Direct &event = GetParam();
    // One entry for each square of the 8 x 8 starting board, all set. If the handler drew this
    // snapshot, the squares could not all still be -1 below.
    const std::vector<std::uint8_t> snapshot(64, 1);
    EXPECT_EQ(SearchEventHandler(snapshot.data(), event.Event, event.Row, event.Col, event.OtherRow,
                                 event.OtherCol),
              0);
    EXPECT_EQ(Lines(), QStringList{QString::fromLatin1(event.Line)});
    // No search of Play's is running, so there is no size to trust a snapshot with.
    EXPECT_EQ(Shown(), std::vector<std::int32_t>(64, -1));
}

INSTANTIATE_TEST_SUITE_P(
    Events, HandlerLine,
    ::testing::Values(
        Direct{seCollision, 1, 0, 0, 0, "Collision. 2,1 with 1,1"},
        Direct{seCollision, 2, 1, 1, 2, "Collision. 3,2 with 2,3"},
        Direct{seAccepted, 1, 2, 0, 0, "Accepted at 2,3."},
        Direct{seBacktrack, 1, 0, 0, 0, "Backtracking to row 1"},
        Direct{seBacktrack, 0, 0, 0, 0, "Backtracking to row 0"},
        Direct{6, 0, 0, 0, 0, "Unknown message."},
        Direct{static_cast<std::uint32_t>(-1), 0, 0, 0, 0, "Unknown message."},
        Direct{0x80000000U, 0, 0, 0, 0, "Unknown message."},
        // The ends of the range wrap instead of overflowing; the longest line fits its buffer.
        Direct{seCollision, INT_MAX, INT_MIN, -1, INT_MAX,
               "Collision. -2147483648,-2147483647 with 0,-2147483648"},
        Direct{seCollision, INT_MIN, INT_MIN, INT_MIN, INT_MIN,
               "Collision. -2147483647,-2147483647 with -2147483647,-2147483647"},
        Direct{seAccepted, INT_MAX, INT_MAX, 0, 0, "Accepted at -2147483648,-2147483648."},
        Direct{seBacktrack, INT_MIN, 0, 0, 0, "Backtracking to row -2147483648"}));

// A poll must have no side effects. Text and single step are both on, so a poll handled like an
// ordinary event would show itself by a memo line or a pause.
TEST_F(Run, StopPollIsAnsweredFromTheFlagAlone) {
    SetChecked(ShowText, true);
    SetChecked(SingleStep, true);
    for (const std::int32_t flag : {0, 1, 0}) {
        // The flag is set directly here, without a button, so the answer can come from nothing but
        // the flag. The last 0 shows that an earlier 1 is not remembered.
        StopRequested = flag;
        EXPECT_EQ(Poll(), flag);
    }
    EXPECT_EQ(LineCount(), 0);
    EXPECT_EQ(W->GetRunState(), rsReady);
}

// ---- Stop polls ----

enum class Stopper { StopClick, SizeChange, Close, TrayQuit };
void PrintTo(Stopper stopper, std::ostream *out) {
    *out << (stopper == Stopper::StopClick    ? "Stop click"
             : stopper == Stopper::SizeChange ? "size change"
             : stopper == Stopper::Close      ? "close"
                                              : "Quit on the notification icon's menu");
}

// The entry of the notification icon's menu with the given text.
QAction *TrayMenuEntry(TfrmVOvevazMain *window, const QString &text) {
    // Matches the whole text of an entry and gives null when none has it, so callers check the
    // result before they trigger it.
    const auto actions = window->GetTrayIcon()->Menu()->actions();
    for (QAction *action : actions) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

class StopPoll : public Run, public ::testing::WithParamInterface<Stopper> {};

// Each way of stopping sets the same flag, which the search reads at its next poll. The test asks
// for the flag just before and just after the stop, then checks that the search wrote nothing more
// and that a new run begins with the flag clear.
TEST_P(StopPoll, IsZeroUntilAStopIsAskedForAndZeroAgainInTheNextRun) {
    SetChecked(ShowText, true);
    StepTo(5);
    std::vector<std::int32_t> answers;
    qsizetype linesAtStop = -1;
    PlayWith([&] {
        // Waits for the tenth line, so that the stop comes in the middle of the search. Once
        // linesAtStop is set, later calls do nothing and the stop is asked for once.
        if (linesAtStop >= 0 || LineCount() < 10) {
            return;
        }
        answers.push_back(Poll());
        linesAtStop = LineCount();
        switch (GetParam()) {
        case Stopper::StopClick:
            Click(Stop);
            break;
        case Stopper::SizeChange:
            StepUp();
            break;
        case Stopper::Close:
            W->close();
            // The search still uses the window from below on the stack, so the close may not take
            // it away; it has to wait until the run has returned.
            EXPECT_TRUE(W->isVisible()) << "the window went while the search was on the stack";
            break;
        case Stopper::TrayQuit: {
            QAction *quit = TrayMenuEntry(W, QStringLiteral("Quit"));
            // A failed ASSERT in a lambda leaves the lambda alone, not the test. The second answer
            // is then missing, and the comparison after the run fails too.
            ASSERT_NE(quit, nullptr);
            quit->trigger();
            EXPECT_TRUE(W->isVisible()) << "the window went while the search was on the stack";
            break;
        }
        }
        answers.push_back(Poll());
    });
    EXPECT_EQ(answers, (std::vector<std::int32_t>{0, 1}));
    // The search ended at its next poll: nothing was written after the stop.
    EXPECT_EQ(LineCount(), linesAtStop);
    // A stopped run does not clear the flag on its way out. That is what lets one stop reach the
    // other runs on the stack when runs are nested.
    EXPECT_EQ(Poll(), 1);
    EXPECT_EQ(W->GetRunDepth(), 0);
    if (GetParam() == Stopper::Close || GetParam() == Stopper::TrayQuit) {
        // The close asks for the stop and the end of the loop, and changes nothing else.
        EXPECT_TRUE(Application->Terminated());
        EXPECT_TRUE(W->isVisible());
        // Unlike Stop or a size change, the close does not set the window to ready. The test
        // returns here because Play starts nothing after a close, so there is no next run to
        // check.
        EXPECT_EQ(W->GetRunState(), rsPlaying);
        return;
    }

    std::vector<std::int32_t> next;
    PlayWith([&] {
        if (next.empty()) {
            next.push_back(Poll());
        }
    });
    EXPECT_EQ(next, std::vector<std::int32_t>{0});
    EXPECT_EQ(Poll(), 0) << "a finished run clears the stop";
}

INSTANTIATE_TEST_SUITE_P(Stoppers, StopPoll,
                         ::testing::Values(Stopper::StopClick, Stopper::SizeChange, Stopper::Close,
                                           Stopper::TrayQuit));

// With single step on, the first event writes "Accepted at 1,1." and pauses. The close comes from
// inside that wait, which must notice the stop by itself: nobody will click Play to end it.
TEST_F(Run, CloseDuringAPauseEndsTheRunWithinOnePass) {
    SetChecked(ShowText, true);
    SetChecked(SingleStep, true);
    StepTo(4);
    bool closed = false;
    std::size_t sleepsAtClose = 0;
    PlayWith([&] {
        if (!closed && W->GetRunState() == rsPaused) {
            closed = true;
            W->close();
            sleepsAtClose = SleepCalls().size();
        }
    });
    ASSERT_TRUE(closed);
    // The wait slept once more, saw the stop and returned; the search ended at its next poll.
    EXPECT_EQ(SleepCalls().size(), sleepsAtClose + 1);
    EXPECT_EQ(LineCount(), 1);
    // The close leaves the state alone, so the window still says paused although no run is on the
    // stack any more.
    EXPECT_EQ(W->GetRunState(), rsPaused);
    EXPECT_EQ(W->GetRunDepth(), 0);
    EXPECT_TRUE(Application->Terminated());
}

// A Play handled after the close, in the same pass: the close wins.
TEST_F(Run, APlayAfterTheCloseStartsNoRun) {
    SetChecked(ShowText, true);
    StepTo(1);
    // No run is on the stack here. The close still sets the stop flag, and the Play that follows
    // must leave it set instead of clearing it as the start of a run does.
    W->close();
    Click(Play);
    EXPECT_TRUE(Lines().isEmpty()) << "a run started after the close";
    EXPECT_EQ(Poll(), 1) << "the Play cleared the stop the close asked for";
    EXPECT_EQ(W->GetRunState(), rsReady);
}

// Play has two jobs, to start a run and to resume a paused one, and the close must block both.
// Here the run is paused, so the state has to stay paused through the click, and the run ends by
// the stop.
TEST_F(Run, APlayAfterTheCloseResumesNoPausedRun) {
    SetChecked(SingleStep, true);
    StepTo(4);
    bool closed = false;
    PlayWith([&] {
        if (!closed && W->GetRunState() == rsPaused) {
            closed = true;
            W->close();
            Click(Play);
            EXPECT_EQ(W->GetRunState(), rsPaused) << "the Play resumed the run after the close";
        }
    });
    ASSERT_TRUE(closed);
    EXPECT_EQ(W->GetRunDepth(), 0);
    EXPECT_EQ(Poll(), 1);
}

TEST_F(Run, StopKeepsTheCountTheMemoAndTheWorkingHint) {
    SetChecked(ShowText, true);
    StepTo(6);
    PlayWith([&] {
        // Stop makes the window ready at once, so the check for playing also keeps a later call
        // from clicking a second time.
        if (W->GetSolutionCount() == 1 && W->GetRunState() == rsPlaying) {
            Click(Stop);
        }
    });
    EXPECT_EQ(W->GetSolutionCount(), 1);
    EXPECT_EQ(PanelText(1), QStringLiteral("Solutions found: 1"));
    // The hint turns to "(Done)" when a run reaches its own end. A stopped run never gets there
    // and keeps "(Working)" with the count it had.
    EXPECT_EQ(Hint(), QStringLiteral("(Working) Solutions found: 1"));
    EXPECT_EQ(LastLine(), QStringLiteral("******* Solution *******"));
    EXPECT_TRUE(Stop->Down());
    EXPECT_EQ(W->GetRunState(), rsReady);

    // The next run starts from nothing.
    std::vector<std::pair<std::int32_t, qsizetype>> start;
    PlayWith([&] {
        if (start.empty()) {
            start.emplace_back(W->GetSolutionCount(), LineCount());
        }
    });
    ASSERT_EQ(start.size(), 1U);
    // The first call comes after the first acceptance: the count is back at 0 and the memo holds
    // that one new line, with nothing left of the stopped run. Left alone, size 6 then goes on to
    // its 4 solutions.
    EXPECT_EQ(start[0], std::make_pair(0, qsizetype{1}));
    EXPECT_EQ(W->GetSolutionCount(), 4);
}

// ---- The speed bar ----

struct Delay {
    int Position;
    bool Animated;
    std::vector<std::uint32_t> Sleeps; // the distinct lengths slept, empty: no sleep at all
};
void PrintTo(const Delay &delay, std::ostream *out) {
    *out << "position " << delay.Position << (delay.Animated ? ", animated" : ", not animated");
}

class StepDelay : public Run, public ::testing::WithParamInterface<Delay> {};

// The delay is 100 minus the position, so position 70 sleeps 30 after each drawn step. Without
// animation the steps are neither drawn nor delayed, whatever the position.
TEST_P(StepDelay, SleepsMaxMinusPositionAfterEachAnimatedStep) {
    SetChecked(Animate, GetParam().Animated);
    Speed->setValue(GetParam().Position);
    StepTo(4);
    Click(Play);
    if (GetParam().Sleeps.empty()) {
        EXPECT_TRUE(SleepCalls().empty()) << SleepCalls().size() << " sleeps";
    } else {
        // Each collision, acceptance and backtrack is drawn and delayed; solutions are not.
        EXPECT_EQ(SleepCalls().size(), 44U + 16U + 14U);
        // The first sleep gives the expected length, and the count below shows that all 74 sleeps
        // share it; together they also catch a single odd delay.
        EXPECT_EQ(std::vector<std::uint32_t>(1, SleepCalls().front()), GetParam().Sleeps);
        EXPECT_EQ(std::count(SleepCalls().begin(), SleepCalls().end(), SleepCalls().front()),
                  static_cast<std::ptrdiff_t>(SleepCalls().size()));
    }
    if (!GetParam().Animated) {
        EXPECT_EQ(Shown(), Queens({2, 0, 3, 1})) << "solutions are drawn without animation";
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, StepDelay,
                         ::testing::Values(Delay{70, true, {30}}, Delay{0, true, {100}},
                                           Delay{100, true, {}}, Delay{0, false, {}},
                                           Delay{70, false, {}}));

// ---- Text messages ----

TEST_F(Run, TextOffLeavesTheMemoAloneButANewRunStillClearsIt) {
    SetChecked(ShowText, true);
    StepTo(1);
    Click(Play);
    ASSERT_EQ(LineCount(), 3);
    SetChecked(ShowText, false);
    std::vector<qsizetype> during;
    StepTo(4);
    // The first run left three lines. Since the largest count seen during this one is 0, the memo
    // was cleared before the first event and no step wrote into it.
    PlayWith([&] { during.push_back(LineCount()); });
    ASSERT_FALSE(during.empty());
    EXPECT_EQ(*std::max_element(during.begin(), during.end()), 0);
    EXPECT_EQ(LineCount(), 0);
}

TEST_F(Run, ResumingFromAPauseKeepsTheMemo) {
    SetChecked(ShowText, true);
    StepTo(4);
    bool paused = false;
    qsizetype linesWhenResumed = -1;
    PlayWith([&] {
        // The pause is asked for after the fifth event. The resuming click comes in a later call,
        // made from the wait of that pause, because the run can go on only once Play is handled
        // there.
        if (!paused && LineCount() == 5) {
            paused = true;
            Click(Pause);
        } else if (paused && linesWhenResumed < 0 && W->GetRunState() == rsPaused) {
            linesWhenResumed = LineCount();
            Click(Play);
        }
    });
    EXPECT_EQ(linesWhenResumed, 5);
    EXPECT_EQ(LineCount(), 77);
    EXPECT_EQ(W->GetSolutionCount(), 2);
}

// ---- Play and Pause in the wrong state ----

// A click on the button that is down already leaves the state, the depth, the memo and the
// status as they were, and the button down. In a run, the run goes on to its end; a Play
// still resumes after a second Pause.
struct IdleClick {
    const char *Name;
    TRunState State; // the state the click lands in
    bool OnPlay;     // Play, else Pause
    const char *Panel;
};
void PrintTo(const IdleClick &click, std::ostream *out) {
    *out << click.Name;
}

class ClickInTheWrongState : public Run, public ::testing::WithParamInterface<IdleClick> {
protected:
    // What an idle click could disturb, gathered in one tuple so that the looks before and after
    // it are compared whole: a cleared memo, a nested run, a changed state or a new status text.
    std::tuple<qsizetype, std::int32_t, TRunState, QString> Look() const {
        return {LineCount(), W->GetRunDepth(), W->GetRunState(), PanelText(0)};
    }
};

TEST_P(ClickInTheWrongState, ChangesNothingButTheButton) {
    const IdleClick &want = GetParam();
    TSpeedButton *button = want.OnPlay ? Play : Pause;
    // A wrong Play during a run would start a run inside it and show as depth 2.
    const std::int32_t depth = want.State == rsReady ? 0 : 1;
    const auto expected = std::make_tuple(qsizetype{want.State == rsReady ? 0 : 5}, depth,
                                          want.State, QString::fromLatin1(want.Panel));
    std::vector<decltype(Look())> before;
    std::vector<decltype(Look())> after;
    // Filled just for the paused case: the state and depth right after the Play that resumes the
    // run. Playing at depth 1 means that it resumed the run and did not nest a new one.
    std::vector<std::pair<TRunState, std::int32_t>> resumed;
    const auto clickAndLook = [&] {
        before.push_back(Look());
        Click(button);
        after.push_back(Look());
        EXPECT_TRUE(button->Down());
    };
    SetChecked(ShowText, true);
    StepTo(4);
    if (want.State == rsReady) {
        clickAndLook();
    } else {
        int step = 0;
        PlayWith([&] {
            // Step 0 brings the run into the wanted state, step 1 makes the idle click there, step
            // 2 resumes a paused run. For a click while playing, the expected five lines need the
            // function to be called again before the sixth event writes.
            if (step == 0 && LineCount() == 5) {
                step = 1;
                if (want.State == rsPaused) {
                    Click(Pause);
                }
            } else if (step == 1 && W->GetRunState() == want.State) {
                step = 2;
                clickAndLook();
            } else if (step == 2 && W->GetRunState() == rsPaused) {
                step = 3;
                Click(Play);
                resumed.emplace_back(W->GetRunState(), W->GetRunDepth());
            }
        });
        EXPECT_EQ(LineCount(), 77);
        EXPECT_EQ(W->GetSolutionCount(), 2);
        EXPECT_TRUE(Stop->Down()) << "the run did not finish";
    }
    // Guards the indexing below: if the run never reached the wanted state, both lists are empty.
    ASSERT_EQ(after.size(), 1U) << "the click did not happen";
    EXPECT_EQ(before[0], expected);
    EXPECT_EQ(after[0], expected);
    EXPECT_EQ(resumed, (want.State == rsPaused
                            ? std::vector<std::pair<TRunState, std::int32_t>>{{rsPlaying, 1}}
                            : std::vector<std::pair<TRunState, std::int32_t>>{}));
    // Only a pause waits, and at the fastest speed nothing else sleeps.
    EXPECT_EQ(SleepCalls().empty(), want.State != rsPaused) << SleepCalls().size() << " sleeps";
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, ClickInTheWrongState,
    ::testing::Values(IdleClick{"PauseWhileReady", rsReady, false, " Ready."},
                      IdleClick{"PlayWhilePlaying", rsPlaying, true, " Playing..."},
                      IdleClick{"PauseWhilePaused", rsPaused, false, " Paused..."}),
    [](const ::testing::TestParamInfo<IdleClick> &param) { return std::string(param.param.Name); });

// A paused run waits for the state to change, and Stop changes it as Play does. The wait must then
// return without setting the run playing again, and the search must end at its next poll, before a
// sixth line.
TEST_F(Run, StopDuringAPauseEndsTheRunAtItsNextPoll) {
    SetChecked(ShowText, true);
    StepTo(4);
    int step = 0;
    std::vector<QString> panelAfterStop;
    PlayWith([&] {
        if (step == 0 && LineCount() == 5) {
            step = 1;
            Click(Pause);
        } else if (step == 1 && W->GetRunState() == rsPaused) {
            step = 2;
            Click(Stop);
            panelAfterStop.push_back(PanelText(0));
        }
    });
    EXPECT_EQ(panelAfterStop, std::vector<QString>{QStringLiteral(" Ready.")});
    EXPECT_EQ(LineCount(), 5);
    EXPECT_EQ(W->GetRunState(), rsReady) << "the pause wait set the run playing again";
    EXPECT_TRUE(Stop->Down());
    EXPECT_EQ(W->GetRunDepth(), 0);
}

// ---- Pausing by option ----

struct Pauses {
    bool Single;
    bool AfterSolution;
    int Expected; // Play clicks needed to get through a size-4 run
};
void PrintTo(const Pauses &pauses, std::ostream *out) {
    *out << "single step " << pauses.Single << ", pause after solution " << pauses.AfterSolution;
}

class PausingRun : public Run, public ::testing::WithParamInterface<Pauses> {};

// Counts the pauses by the Play clicks that end them. The complete 77 lines at the end show that
// the pauses neither lost nor repeated an event.
TEST_P(PausingRun, NeedsOnePlayPerPause) {
    SetChecked(ShowText, true);
    SetChecked(SingleStep, GetParam().Single);
    SetChecked(PauseAfterSolution, GetParam().AfterSolution);
    StepTo(4);
    int resumes = 0;
    std::vector<int> resumesAtSolutionLine;
    PlayWith([&] {
        if (W->GetRunState() != rsPaused) {
            return;
        }
        // Records each pause that finds the solution line last. With both options on, a solution
        // pauses twice in a row with the same last line, which gives four entries for the two
        // solutions of size 4.
        if (LastLine() == QStringLiteral("******* Solution *******")) {
            resumesAtSolutionLine.push_back(resumes);
        }
        ++resumes;
        Click(Play);
    });
    EXPECT_EQ(resumes, GetParam().Expected);
    EXPECT_EQ(LineCount(), 77);
    EXPECT_EQ(W->GetSolutionCount(), 2);
    EXPECT_EQ(W->GetRunState(), rsReady);
    // Each solution pauses twice when both options are on.
    const std::size_t perSolution = GetParam().Single && GetParam().AfterSolution ? 2U : 1U;
    EXPECT_EQ(resumesAtSolutionLine.size(), 2U * perSolution);
}

// Single step pauses at the 74 steps and the 2 solutions, but not at the end: 76. Pausing after
// solutions alone gives 2, and both together 76 + 2 = 78.
INSTANTIATE_TEST_SUITE_P(Options, PausingRun,
                         ::testing::Values(Pauses{false, true, 2}, Pauses{true, false, 76},
                                           Pauses{true, true, 78}));

// ---- A stop that arrives between a last-row acceptance and its solution ----

TEST_F(Run, StopAfterALastRowAcceptanceStillLetsTheSolutionThrough) {
    SetChecked(ShowText, true);
    SetChecked(SingleStep, true);
    StepTo(4);
    bool stopped = false;
    PlayWith([&] {
        if (W->GetRunState() != rsPaused) {
            return;
        }
        // This acceptance completes the first solution, the squares 1,2 and 2,4 and 3,1 and 4,3.
        // The search reports the solution before it polls again, so the stop takes effect after
        // the report.
        if (!stopped && LastLine() == QStringLiteral("Accepted at 4,3.")) {
            stopped = true;
            Click(Stop);
        } else if (!stopped) {
            // Plays on through the earlier pauses. After the stop nothing may be clicked: the
            // window is ready then, and a Play would start a new run and clear the stop.
            Click(Play);
        }
    });
    ASSERT_TRUE(stopped);
    EXPECT_EQ(LastLine(), QStringLiteral("******* Solution *******"));
    EXPECT_EQ(W->GetSolutionCount(), 1);
    EXPECT_EQ(Hint(), QStringLiteral("(Working) Solutions found: 1"));
    EXPECT_EQ(Shown(), Queens({1, 3, 0, 2}));
    EXPECT_EQ(W->GetRunState(), rsReady);
    EXPECT_EQ(W->GetRunDepth(), 0);
}

// ---- Snapshots of an old size ----

TEST_F(Run, ASolutionOfTheOldSizeIsNotDrawnOnTheNewBoard) {
    SetChecked(ShowText, true);
    StepTo(4);
    bool changed = false;
    PlayWith([&] {
        if (!changed && LastLine() == QStringLiteral("Accepted at 4,3.")) {
            changed = true;
            // The new board has 25 squares, while the solution about to be reported has 16.
            // Drawing it would put queens on wrong squares, as a row of the snapshot is shorter
            // than a row of the board.
            StepUp();
        }
    });
    ASSERT_TRUE(changed);
    // The solution was still reported and counted, but the 5 x 5 board keeps its empty squares.
    EXPECT_EQ(LastLine(), QStringLiteral("******* Solution *******"));
    EXPECT_EQ(W->GetSolutionCount(), 1);
    ASSERT_EQ(W->GetBoard()->GetRowCount(), 5);
    EXPECT_EQ(Shown(), std::vector<std::int32_t>(25, -1));
}

TEST_F(Run, AnEarlierRunResumingAfterANestedRunDoesNotDrawOnTheLargerBoard) {
    SetChecked(ShowText, true);
    StepTo(3);
    bool nested = false;
    std::vector<std::int32_t> afterInner;
    PlayWith([&] {
        if (nested) {
            return;
        }
        nested = true;
        StepUp();    // a new 4 x 4 board; the size-3 search is asked to stop
        Click(Play); // handled before that search polls again: a run inside it
        // Click(Play) returned after the whole inner run, so this is the board with the last
        // drawing of the size-4 search on it.
        afterInner = Shown();
    });
    ASSERT_TRUE(nested);
    // The inner run finished and cleared the stop, so the size-3 search went on to its end.
    EXPECT_EQ(LineCount(), 77 + 23);
    // The inner run wrote its 77 lines after clearing the memo, and with it the first line of the
    // size-3 run. The rest of that run follows: 24 - 1 = 23 lines, with a second end.
    EXPECT_EQ(Lines().count(QStringLiteral("No more solutions.")), 2);
    EXPECT_EQ(Shown(), afterInner) << "a size-3 snapshot was drawn on the 4 x 4 board";
}

// ---- Nested runs ----

TEST_F(Run, AStoppedInnerRunEndsTheOuterOneToo) {
    SetChecked(ShowText, true);
    StepTo(4);
    int step = 0;
    std::int32_t deepest = 0;
    PlayWith([&] {
        deepest = std::max(deepest, W->GetRunDepth());
        if (step == 0 && LineCount() == 1) {
            // Set before the clicks, because the inner run calls this function from within
            // Click(Play) and must find step 1 there.
            step = 1;
            Click(Stop);
            Click(Play);
        } else if (step == 1 && W->GetRunDepth() == 2 && LineCount() == 3) {
            step = 2;
            // Stops the inner run at its third line. The flag stays set when that run returns, so
            // the outer search finds it at its own next poll and ends as well.
            Click(Stop);
        }
    });
    EXPECT_EQ(step, 2);
    EXPECT_EQ(deepest, 2);
    // The inner run cleared the memo; the outer one wrote nothing after the inner one ended.
    EXPECT_EQ(LineCount(), 3);
    EXPECT_EQ(W->GetRunDepth(), 0);
    EXPECT_EQ(Poll(), 1);
}

// The outer run was asked to stop as well, but starting the inner one cleared the flag before the
// outer search could poll, and the inner one finished without setting it again.
TEST_F(Run, AFinishedInnerRunLetsTheOuterOneCountOn) {
    SetChecked(ShowText, true);
    StepTo(4);
    bool nested = false;
    std::vector<QString> hintAfterInner;
    PlayWith([&] {
        if (!nested && LineCount() == 1) {
            nested = true;
            Click(Stop);
            Click(Play);
            hintAfterInner.push_back(Hint());
        }
    });
    EXPECT_EQ(hintAfterInner, std::vector<QString>{QStringLiteral("(Done) Solutions found: 2")});
    // The outer run went on from its first acceptance and counted on from the inner total.
    EXPECT_EQ(LineCount(), 77 + 76);
    // The count belongs to the window and not to a run: the inner run set it to 0 and added 2, and
    // the outer run adds its own 2 without a new reset.
    EXPECT_EQ(W->GetSolutionCount(), 4);
    EXPECT_EQ(Hint(), QStringLiteral("(Done) Solutions found: 4"));
    EXPECT_EQ(LastLine(), QStringLiteral("No more solutions."));
    EXPECT_EQ(W->GetRunDepth(), 0);
}

// ---- A size change during a run ----

TEST_F(Run, SizeChangeDuringARunReplacesTheBoardAndKeepsTheTexts) {
    SetChecked(ShowText, true);
    StepTo(6);
    bool changed = false;
    // A QPointer turns null when its object is deleted, which shows that the old board is gone
    // right after the step, while the search is still on the stack.
    QPointer<TVisualBoard> old;
    std::vector<QString> before, after;
    PlayWith([&] {
        if (changed || W->GetSolutionCount() < 1) {
            return;
        }
        changed = true;
        old = W->GetBoard();
        // Numbers are stored as text so that one comparison covers the panel, the hint, the line
        // count and the solution count. The size change must leave all four alone.
        before = {PanelText(1), Hint(), QString::number(LineCount()),
                  QString::number(W->GetSolutionCount())};
        StepUp();
        after = {PanelText(1), Hint(), QString::number(LineCount()),
                 QString::number(W->GetSolutionCount())};
        EXPECT_TRUE(old.isNull());
        EXPECT_EQ(W->GetBoard()->GetRowCount(), 7);
        EXPECT_EQ(Shown(), std::vector<std::int32_t>(49, -1));
        EXPECT_EQ(PanelText(0), QStringLiteral(" Ready."));
    });
    ASSERT_TRUE(changed);
    EXPECT_EQ(after, before);
    EXPECT_EQ(QString::number(LineCount()), before[2]) << "the search went on after the change";
    EXPECT_EQ(Shown(), std::vector<std::int32_t>(49, -1));
    // A size change makes the window ready but touches no button, so Play stays down although the
    // run has ended.
    EXPECT_TRUE(Play->Down()) << "the button that was down stays down";
}

// ---- Options during a run ----

TEST_F(Run, AnimationOffDuringARunStopsTheDelaysButNotTheSolutions) {
    SetChecked(ShowText, true);
    Speed->setValue(40);
    StepTo(4);
    std::size_t sleepsAtToggle = 0;
    PlayWith([&] {
        // The first ten events are all steps, so the delay of each was slept by now, 100 - 40 = 60
        // long. The count taken here is no longer 0 afterwards and so keeps the click from being
        // repeated.
        if (sleepsAtToggle == 0 && LineCount() == 10) {
            Click(Animate);
            sleepsAtToggle = SleepCalls().size();
        }
    });
    EXPECT_EQ(sleepsAtToggle, 10U);
    EXPECT_EQ(SleepCalls().size(), 10U);
    EXPECT_EQ(SleepCalls().front(), 60U);
    EXPECT_EQ(Shown(), Queens({2, 0, 3, 1}));
}

TEST_F(Run, TextOnDuringARunWritesFromTheNextEvent) {
    // The memo is empty while the text is off, so the recorded sleeps serve as the event counter;
    // position 0 makes each step sleep.
    Speed->setValue(0);
    StepTo(4);
    PlayWith([&] {
        if (!ShowText->isChecked() && SleepCalls().size() == 5) {
            Click(ShowText);
        }
    });
    // The first five events are lost to the memo: the acceptances at 1,1 and 2,3 and three
    // collisions. The sixth is the collision of 3,2 with 2,3, which becomes the first line.
    EXPECT_EQ(LineCount(), 77 - 5);
    EXPECT_EQ(Lines().front(), QStringLiteral("Collision. 3,2 with 2,3"));
}

// The option is read at each event, not at the start of the run: switched on after the third line,
// it pauses at the fourth.
TEST_F(Run, SingleStepOnDuringARunPausesAtTheNextEvent) {
    SetChecked(ShowText, true);
    StepTo(4);
    qsizetype linesAtPause = -1;
    PlayWith([&] {
        if (!SingleStep->isChecked() && LineCount() == 3) {
            Click(SingleStep);
        } else if (SingleStep->isChecked() && W->GetRunState() == rsPaused) {
            if (linesAtPause < 0) {
                linesAtPause = LineCount();
            }
            // Switched off before Play, since the resumed run would otherwise pause again at the
            // next event.
            Click(SingleStep);
            Click(Play);
        }
    });
    EXPECT_EQ(linesAtPause, 4);
    EXPECT_EQ(LineCount(), 77);
}

} // namespace
