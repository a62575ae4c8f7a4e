// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// The keys of the run buttons: each does what a click on its button does, from whichever
// control has the focus, also inside runs on the stack; a key held down acts once; the keys
// the controls use themselves keep working there.
#include "WindowFixture.h"

#include <QApplication>
#include <QWindow>

#include <algorithm>
#include <ostream>

namespace {

struct TKey {
    Qt::Key Code;
    const char *Text;
    const char *Button;
};
void PrintTo(const TKey &key, std::ostream *out) {
    *out << (*key.Text != '\0' ? key.Text : "media key") << " (" << key.Button << ")";
}

const TKey PlayKeys[] = {{Qt::Key_X, "x", "btnPlay"}, {Qt::Key_MediaPlay, "", "btnPlay"}};
const TKey PauseKeys[] = {{Qt::Key_C, "c", "btnPause"},
                          {Qt::Key_P, "p", "btnPause"},
                          {Qt::Key_MediaPause, "", "btnPause"}};
const TKey StopKeys[] = {{Qt::Key_V, "v", "btnStop"}, {Qt::Key_MediaStop, "", "btnStop"}};
const TKey KeyX = PlayKeys[0];
const TKey KeyC = PauseKeys[0];
const TKey KeyV = StopKeys[0];

// The controls that can have the focus.
const char *const FocusControls[] = {"edtGridSize", "barDelay", "chkSingleStep", "mmoInfo"};

class Keys : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        Speed->setValue(Speed->maximum());
        // Keys go to the active window, and there to the control with the focus.
        W->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(W));
    }

    void Focus(const char *name) {
        auto *control = Control<QWidget>(name);
        control->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == control; }))
            << name << " did not take the focus";
    }

    // A key press and release, delivered as the window system delivers them: through the
    // shortcut map first, then to the control with the focus. A press that starts a run
    // returns when the run is over, as a click does.
    void Press(const TKey &key, bool autoRepeat = false) {
        QWindow *window = W->windowHandle();
        const QString text = QString::fromLatin1(key.Text);
        qt_handleKeyEvent(window, QEvent::KeyPress, key.Code, Qt::NoModifier, text, autoRepeat);
        qt_handleKeyEvent(window, QEvent::KeyRelease, key.Code, Qt::NoModifier, text, autoRepeat);
    }

    // Which of the three buttons is down, by name; empty when none is.
    QStringList Down() const {
        QStringList down;
        for (TSpeedButton *button : {Stop, Pause, Play}) {
            if (button->Down()) {
                down << button->objectName();
            }
        }
        return down;
    }

    // Starts a run by its button, with a probe step in place, as a key does.
    void PlayByKeyWith(const TKey &key, std::function<void()> step) {
        auto probe = std::make_unique<TProbe>(std::move(step));
        Press(key);
    }
};

struct TFocusedKey {
    const char *Focus;
    TKey Key;
};
void PrintTo(const TFocusedKey &c, std::ostream *out) {
    *out << "focus " << c.Focus << ", ";
    PrintTo(c.Key, out);
}

std::vector<TFocusedKey> EveryKeyFromEveryControl(std::initializer_list<TKey> keys) {
    std::vector<TFocusedKey> cases;
    for (const char *focus : FocusControls) {
        for (const TKey &key : keys) {
            cases.push_back({focus, key});
        }
    }
    return cases;
}

class PlayKey : public Keys, public ::testing::WithParamInterface<TFocusedKey> {};

TEST_P(PlayKey, StartsARunWithPlayDown) {
    SetChecked(ShowText, true);
    StepTo(1);
    Focus(GetParam().Focus);
    std::vector<std::tuple<TRunState, QStringList, std::int32_t>> during;
    PlayByKeyWith(GetParam().Key, [&] {
        if (during.empty() && W->GetRunDepth() > 0) {
            during.emplace_back(W->GetRunState(), Down(), W->GetRunDepth());
        }
    });
    ASSERT_EQ(during.size(), 1U) << "no run started";
    EXPECT_EQ(std::get<0>(during[0]), rsPlaying);
    EXPECT_EQ(std::get<1>(during[0]), QStringList{"btnPlay"});
    EXPECT_EQ(std::get<2>(during[0]), 1);
    // The run went to its end, which puts Stop down.
    EXPECT_EQ(Lines(),
              (QStringList{"Accepted at 1,1.", "******* Solution *******", "No more solutions."}));
    EXPECT_EQ(Down(), QStringList{"btnStop"});
    EXPECT_EQ(W->GetRunDepth(), 0);
}

INSTANTIATE_TEST_SUITE_P(Window, PlayKey,
                         ::testing::ValuesIn(EveryKeyFromEveryControl({PlayKeys[0], PlayKeys[1]})));

class PauseKey : public Keys, public ::testing::WithParamInterface<TFocusedKey> {};

TEST_P(PauseKey, PausesAPlayingRunAndPlayGoesOn) {
    SetChecked(ShowText, true);
    StepTo(4);
    Focus(GetParam().Focus);
    enum { Playing, Paused, Resumed, Stopped } stage = Playing;
    QStringList downWhilePaused;
    qsizetype linesAtPause = -1;
    PlayWith([&] {
        switch (stage) {
        case Playing:
            if (LineCount() == 3) {
                stage = Paused;
                Press(GetParam().Key);
                // The pause wait returned: Play or Stop ended it.
            }
            break;
        case Paused:
            if (W->GetRunState() == rsPaused) {
                downWhilePaused = Down();
                linesAtPause = LineCount();
                stage = Resumed;
                Press(KeyX);
            }
            break;
        case Resumed:
            if (LineCount() > linesAtPause + 2) {
                stage = Stopped;
                Press(KeyV);
            }
            break;
        case Stopped:
            break;
        }
    });
    EXPECT_EQ(stage, Stopped);
    EXPECT_EQ(downWhilePaused, QStringList{"btnPause"});
    EXPECT_EQ(linesAtPause, 3) << "the paused run went on writing";
    EXPECT_EQ(W->GetRunState(), rsReady);
    EXPECT_EQ(Down(), QStringList{"btnStop"});
    EXPECT_EQ(W->GetRunDepth(), 0);
}

INSTANTIATE_TEST_SUITE_P(Window, PauseKey,
                         ::testing::ValuesIn(EveryKeyFromEveryControl({PauseKeys[0], PauseKeys[1],
                                                                       PauseKeys[2]})));

class StopKey : public Keys, public ::testing::WithParamInterface<TFocusedKey> {};

TEST_P(StopKey, StopsTheRunAtItsNextPoll) {
    SetChecked(ShowText, true);
    StepTo(5);
    Focus(GetParam().Focus);
    qsizetype linesAtStop = -1;
    std::vector<std::int32_t> answers;
    PlayWith([&] {
        if (linesAtStop < 0 && LineCount() >= 10) {
            answers.push_back(Poll());
            Press(GetParam().Key);
            answers.push_back(Poll());
            linesAtStop = LineCount();
        }
    });
    EXPECT_EQ(answers, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(LineCount(), linesAtStop);
    EXPECT_EQ(W->GetRunState(), rsReady);
    EXPECT_EQ(Down(), QStringList{"btnStop"});
    EXPECT_EQ(W->GetRunDepth(), 0);
}

INSTANTIATE_TEST_SUITE_P(Window, StopKey,
                         ::testing::ValuesIn(EveryKeyFromEveryControl({StopKeys[0], StopKeys[1]})));

// With no run, Pause and Stop leave what their button's click leaves: the button down, and
// nothing else but Stop's flag.
struct TIdleCase {
    TKey Key;
    std::int32_t Poll;
};
void PrintTo(const TIdleCase &c, std::ostream *out) {
    PrintTo(c.Key, out);
}

class IdleKey : public Keys, public ::testing::WithParamInterface<TIdleCase> {};

TEST_P(IdleKey, PressesItsButtonDownLikeAClick) {
    SetChecked(ShowText, true);
    Focus("barDelay");
    StopRequested = 0;
    Press(GetParam().Key);
    EXPECT_EQ(Poll(), GetParam().Poll);
    EXPECT_EQ(W->GetRunState(), rsReady);
    EXPECT_EQ(LineCount(), 0);
    EXPECT_EQ(Down(), QStringList{QString::fromLatin1(GetParam().Key.Button)});
}

INSTANTIATE_TEST_SUITE_P(Window, IdleKey,
                         ::testing::Values(TIdleCase{PauseKeys[0], 0}, TIdleCase{PauseKeys[1], 0},
                                           TIdleCase{PauseKeys[2], 0}, TIdleCase{StopKeys[0], 1},
                                           TIdleCase{StopKeys[1], 1}));

// ---- Nested runs ----

TEST_F(Keys, StopAndPlayKeysInOnePassStartARunInsideTheRun) {
    SetChecked(ShowText, true);
    StepTo(6);
    Focus("edtGridSize");
    std::vector<std::int32_t> depths;
    PlayWith([&] {
        depths.push_back(W->GetRunDepth());
        if (depths.size() == 20 && W->GetRunDepth() == 1) {
            Press(KeyV);
            Press(KeyX);
        }
    });
    EXPECT_EQ(*std::max_element(depths.begin(), depths.end()), 2) << "no run started inside";
    // The inner run finished and cleared the stop, so the outer one went on to its end too.
    EXPECT_EQ(LastLine(), QStringLiteral("No more solutions."));
    EXPECT_EQ(W->GetRunDepth(), 0);
    EXPECT_EQ(W->GetRunState(), rsReady);
}

TEST_F(Keys, PlayKeyStartsNoRunBeyondTheBound) {
    SetChecked(ShowText, true);
    StepTo(16);
    Focus("chkSingleStep");
    std::int32_t nestedFrom = 0;
    std::int32_t deepest = 0;
    std::vector<std::int32_t> refusedAt;
    PlayWith([&] {
        const std::int32_t depth = W->GetRunDepth();
        deepest = std::max(deepest, depth);
        // Nest once from each depth, while the search of that depth is twelve rows down.
        if (nestedFrom >= depth || !LastLine().startsWith(QStringLiteral("Accepted at 12,"))) {
            return;
        }
        nestedFrom = depth;
        Press(KeyV);
        Press(KeyX);
        if (depth == TfrmVOvevazMain::MaxNestedRuns) {
            refusedAt.push_back(W->GetRunDepth());
        }
    });
    EXPECT_EQ(deepest, TfrmVOvevazMain::MaxNestedRuns);
    EXPECT_EQ(refusedAt, std::vector<std::int32_t>{TfrmVOvevazMain::MaxNestedRuns});
    // The key at the bound still pressed Play down, as a click there does.
    EXPECT_EQ(Down(), QStringList{"btnPlay"});
    EXPECT_EQ(W->GetRunDepth(), 0);
    EXPECT_EQ(Poll(), 1) << "the last Stop stopped every run on the stack";
}

// ---- A key held down ----

// The window system repeats a held key as presses marked as repeats. The first press acts;
// the repeats do nothing, as a mouse button held down on the button does nothing more.
TEST_F(Keys, AHeldPlayKeyLetsOneStepThroughInSingleStep) {
    SetChecked(ShowText, true);
    SetChecked(SingleStep, true);
    StepTo(4);
    Focus("mmoInfo");
    enum { First, Pressed, Repeated, Done } stage = First;
    qsizetype linesAtRepeats = -1;
    qsizetype linesAtEnd = -1;
    int passes = 0;
    PlayWith([&] {
        if (W->GetRunState() != rsPaused) {
            return;
        }
        switch (stage) {
        case First:
            stage = Pressed;
            Press(KeyX);
            break;
        case Pressed:
            // The press let one event through, and single step paused the run again. The
            // key is still held: repeats come while the run waits.
            stage = Repeated;
            linesAtRepeats = LineCount();
            for (int i = 0; i < 5; ++i) {
                Press(KeyX, true);
            }
            break;
        case Repeated:
            if (++passes == 20) {
                stage = Done;
                linesAtEnd = LineCount();
                Press(KeyV);
            }
            break;
        case Done:
            break;
        }
    });
    ASSERT_EQ(stage, Done);
    EXPECT_EQ(linesAtRepeats, 2);
    EXPECT_EQ(linesAtEnd, linesAtRepeats) << "a repeat let the run go on";
    EXPECT_EQ(W->GetRunDepth(), 0);
}

struct TRepeatCase {
    TKey Key;
    TRunState StateAfterPress;
};
void PrintTo(const TRepeatCase &c, std::ostream *out) {
    PrintTo(c.Key, out);
}

class HeldKey : public Keys, public ::testing::WithParamInterface<TRepeatCase> {};

// Repeats change nothing in a playing run; a press does.
TEST_P(HeldKey, RepeatsDoNothingInAPlayingRun) {
    SetChecked(ShowText, true);
    StepTo(5);
    Focus("barDelay");
    enum { Waiting, Repeating, Pressing } stage = Waiting;
    std::vector<std::tuple<TRunState, std::int32_t, QStringList>> afterRepeats;
    std::vector<TRunState> afterPress;
    PlayWith([&] {
        if (stage != Waiting) {
            // Inside a pause wait that a repeat or the press began: note it and end the run.
            if (stage == Pressing && afterPress.empty()) {
                afterPress.push_back(W->GetRunState());
            }
            if (W->GetRunState() == rsPaused) {
                Press(KeyV);
            }
            return;
        }
        if (LineCount() < 10) {
            return;
        }
        stage = Repeating;
        for (int i = 0; i < 5; ++i) {
            Press(GetParam().Key, true);
        }
        afterRepeats.emplace_back(W->GetRunState(), Poll(), Down());
        stage = Pressing;
        Press(GetParam().Key);
        if (afterPress.empty()) {
            afterPress.push_back(W->GetRunState());
        }
    });
    ASSERT_EQ(afterRepeats.size(), 1U);
    EXPECT_EQ(std::get<0>(afterRepeats[0]), rsPlaying);
    EXPECT_EQ(std::get<1>(afterRepeats[0]), 0);
    EXPECT_EQ(std::get<2>(afterRepeats[0]), QStringList{"btnPlay"});
    ASSERT_EQ(afterPress.size(), 1U);
    EXPECT_EQ(afterPress[0], GetParam().StateAfterPress);
    EXPECT_EQ(W->GetRunDepth(), 0);
}

INSTANTIATE_TEST_SUITE_P(Window, HeldKey,
                         ::testing::Values(TRepeatCase{PauseKeys[0], rsPaused},
                                           TRepeatCase{PauseKeys[1], rsPaused},
                                           TRepeatCase{PauseKeys[2], rsPaused},
                                           TRepeatCase{StopKeys[0], rsReady},
                                           TRepeatCase{StopKeys[1], rsReady}));

// ---- The controls' own keys ----

TEST_F(Keys, SpaceStillChecksTheFocusedBox) {
    Focus("chkSingleStep");
    QTest::keyClick(SingleStep, Qt::Key_Space);
    EXPECT_TRUE(SingleStep->isChecked());
    QTest::keyClick(SingleStep, Qt::Key_Space);
    EXPECT_FALSE(SingleStep->isChecked());
    EXPECT_EQ(W->GetRunState(), rsReady);
    EXPECT_EQ(Down(), QStringList{});
}

TEST_F(Keys, ArrowsStillMoveTheSpeedBar) {
    Focus("barDelay");
    Speed->setValue(50);
    Press({Qt::Key_Right, "", ""});
    EXPECT_EQ(Speed->value(), 51);
    Press({Qt::Key_Left, "", ""});
    Press({Qt::Key_Left, "", ""});
    EXPECT_EQ(Speed->value(), 49);
    Press(KeyC);
    Press(KeyV);
    EXPECT_EQ(Speed->value(), 49);
}

TEST_F(Keys, ArrowsStillStepTheSizeAndLettersTypeNothing) {
    Focus("edtGridSize");
    Press({Qt::Key_Up, "", ""});
    EXPECT_EQ(Spinner->Position(), 9);
    Press({Qt::Key_Down, "", ""});
    Press({Qt::Key_Down, "", ""});
    EXPECT_EQ(Spinner->Position(), 7);
    Press(KeyC);
    Press(KeyV);
    EXPECT_EQ(Control<QLineEdit>("edtGridSize")->text(), QStringLiteral("7"));
    EXPECT_EQ(Down(), QStringList{"btnStop"});
}

} // namespace
