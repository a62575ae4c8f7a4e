// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "UpDown.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>

namespace {

// The board-size spinner: 1 to 16, associated with a read-only edit.
class UpDown : public testing::Test {
protected:
    // Builds the pair at position 8 with the edit already reading "8", so the two agree before the
    // first step. Both are children of FParent and are destroyed with it.
    void SetUp() override {
        FEdit = new QLineEdit(QStringLiteral("8"), &FParent);
        FEdit->setReadOnly(true);
        FEdit->setGeometry(100, 25, 21, 21);
        FUpDown = new TUpDown(&FParent);
        FUpDown->setGeometry(121, 25, 15, 21);
        // The range is set before the position, because a change of range can move the position.
        FUpDown->SetMin(1);
        FUpDown->SetMax(16);
        FUpDown->SetPosition(8);
        FUpDown->SetAssociate(FEdit);
        FParent.resize(200, 80);
        FParent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FParent));
        // The edit is FParent's focus widget from here on, but hasFocus() holds only once the
        // window manager has made the window active.
        FEdit->setFocus();
        FParent.activateWindow();
    }

    // u: click the up arrow, d: the down arrow, U and D: the arrow keys in the edit.
    void Do(const std::string &steps) {
        // Steps run from left to right, each handled before the next; a letter without a case is
        // skipped.
        for (char step : steps) {
            switch (step) {
            case 'u':
                QTest::mouseClick(FUpDown->UpButton(), Qt::LeftButton);
                break;
            case 'd':
                QTest::mouseClick(FUpDown->DownButton(), Qt::LeftButton);
                break;
            case 'U':
                // The key goes to the edit, not to the up-down control, which has to pick it up
                // from its associate.
                QTest::keyClick(FEdit, Qt::Key_Up);
                break;
            case 'D':
                QTest::keyClick(FEdit, Qt::Key_Down);
                break;
            }
        }
    }

    // Held by value and thus new for each test; it owns the two widgets below.
    QWidget FParent;
    QLineEdit *FEdit = nullptr;
    TUpDown *FUpDown = nullptr;
};

// Changes counts the edit's textChanged signals, not the steps: from 15, "uu" gives one change, as
// the second click finds the position at 16 already.
struct TStepCase {
    int Start;
    const char *Steps;
    int Position;
    int Changes;
};

class UpDownSteps : public UpDown, public testing::WithParamInterface<TStepCase> {};

TEST_P(UpDownSteps, EachStepWritesThePositionIntoTheEdit) {
    // Set before the spy exists, so that moving to the start is not counted as a change.
    FUpDown->SetPosition(GetParam().Start);
    QSignalSpy changes(FEdit, &QLineEdit::textChanged);
    Do(GetParam().Steps);
    EXPECT_EQ(FUpDown->Position(), GetParam().Position);
    EXPECT_EQ(FEdit->text(), QString::number(GetParam().Position));
    EXPECT_EQ(changes.count(), GetParam().Changes);
}

// From 2, "dddu" goes to 1, stays there for two clicks and returns to 2: two changes. From 16,
// "uudu" ignores two clicks, then goes to 15 and back, again two.
INSTANTIATE_TEST_SUITE_P(Steps, UpDownSteps,
                         testing::Values(TStepCase{8, "u", 9, 1}, TStepCase{8, "d", 7, 1},
                                         TStepCase{8, "uuu", 11, 3}, TStepCase{8, "U", 9, 1},
                                         TStepCase{8, "DD", 6, 2}, TStepCase{8, "uUdD", 8, 4},
                                         TStepCase{15, "uu", 16, 1}, TStepCase{16, "u", 16, 0},
                                         TStepCase{16, "U", 16, 0}, TStepCase{1, "d", 1, 0},
                                         TStepCase{1, "D", 1, 0}, TStepCase{2, "dddu", 2, 2},
                                         TStepCase{16, "uudu", 16, 2}));

TEST_F(UpDown, ArrowKeysOffLeavesTheKeysToTheEdit) {
    FUpDown->SetArrowKeys(false);
    QSignalSpy changes(FEdit, &QLineEdit::textChanged);
    // The edit is read-only and has a single line, so the keys it now gets for itself change no
    // text.
    Do("UD");
    EXPECT_EQ(FUpDown->Position(), 8);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(UpDown, IncrementIsTheStepAndTheEndsStillHold) {
    FUpDown->SetIncrement(5);
    // 8 goes to 13, and the next step, to 18, is cut to 16 rather than dropped. Downwards it is
    // 11, 6, 1, and the fourth click stays at 1.
    Do("uu");
    EXPECT_EQ(FUpDown->Position(), 16);
    Do("dddd");
    EXPECT_EQ(FUpDown->Position(), 1);
}

TEST_F(UpDown, WrapGoesRoundAtTheEnds) {
    FUpDown->SetWrap(true);
    FUpDown->SetPosition(16);
    // One step past the maximum lands on the minimum, and the step down from there leads back to
    // 16.
    Do("u");
    EXPECT_EQ(FUpDown->Position(), 1);
    Do("d");
    EXPECT_EQ(FUpDown->Position(), 16);
}

// Value is what is asked for, Position what it becomes within 1 to 16.
struct TSetCase {
    int Value;
    int Position;
    int Changes;
};

class UpDownSetPosition : public UpDown, public testing::WithParamInterface<TSetCase> {};

TEST_P(UpDownSetPosition, WritesOnlyWhenTheTextDiffers) {
    QSignalSpy changes(FEdit, &QLineEdit::textChanged);
    FUpDown->SetPosition(GetParam().Value);
    EXPECT_EQ(FUpDown->Position(), GetParam().Position);
    EXPECT_EQ(FEdit->text(), QString::number(GetParam().Position));
    EXPECT_EQ(changes.count(), GetParam().Changes);
}

// The edit starts at "8", so setting 8 again signals nothing. 40 is cut to 16 and -3 raised to 1,
// with one change each.
INSTANTIATE_TEST_SUITE_P(Values, UpDownSetPosition,
                         testing::Values(TSetCase{8, 8, 0}, TSetCase{12, 12, 1},
                                         TSetCase{40, 16, 1}, TSetCase{-3, 1, 1},
                                         TSetCase{1, 1, 1}));

TEST_F(UpDown, PositionFollowsAChangedRange) {
    // The new maximum lies below the position 8 and pulls it down to 5.
    FUpDown->SetMax(5);
    EXPECT_EQ(FUpDown->Position(), 5);
    // For a moment the minimum, 100, lies above the maximum, 5. The position is checked only once
    // the range is in order again, and then has to be at the new minimum.
    FUpDown->SetMin(100);
    FUpDown->SetMax(200);
    EXPECT_EQ(FUpDown->Position(), 100);
    FUpDown->SetMax(100000);
    EXPECT_EQ(FUpDown->Max(), 32767) << "positions are 16-bit";
}

TEST_F(UpDown, UpArrowAboveDownArrowFillingTheControl) {
    const QRect up = FUpDown->UpButton()->geometry();
    const QRect down = FUpDown->DownButton()->geometry();
    EXPECT_EQ(up.top(), 0);
    // QRect::bottom() is the last row inside the rectangle, so adding 1 gives the row below it.
    // Equality here means neither a gap nor an overlap between the buttons.
    EXPECT_EQ(up.bottom() + 1, down.top());
    EXPECT_EQ(down.bottom() + 1, FUpDown->height());
    EXPECT_EQ(up.width(), FUpDown->width());
    EXPECT_EQ(FUpDown->UpButton()->arrowType(), Qt::UpArrow);
    EXPECT_EQ(FUpDown->DownButton()->arrowType(), Qt::DownArrow);
}

// A screen reader finds the edit as a spin button whose value follows every step, stopping at the
// ends as the steps do; the edit of a pair broken up is a text again.
TEST_F(UpDown, EditIsASpinButtonForScreenReaders) {
    QAccessibleInterface *edit = QAccessible::queryAccessibleInterface(FEdit);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->role(), QAccessible::SpinBox);
    QAccessibleValueInterface *value = edit->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->minimumValue().toInt(), 1);
    EXPECT_EQ(value->maximumValue().toInt(), 16);
    // The cases build on one another, as nothing resets the position between them: 8, 9, then two
    // down to 7, then down until 1 holds, then up until 16 does.
    const struct {
        const char *Steps;
        int Value;
    } cases[] = {{"", 8}, {"U", 9}, {"dD", 7}, {"DDDDDDDD", 1}, {"uuuuuuuuuuuuuuuuu", 16}};
    // The same value interface is read after every case, so it has to report the current position
    // rather than the one it had when it was queried.
    for (const auto &step : cases) {
        Do(step.Steps);
        EXPECT_EQ(value->currentValue().toInt(), step.Value) << step.Steps;
    }
    FUpDown->SetAssociate(nullptr);
    // Queried anew after the pair is broken up, so the check sees what a screen reader asking now
    // would get.
    QAccessibleInterface *plain = QAccessible::queryAccessibleInterface(FEdit);
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain->role(), QAccessible::SpinBox);
}

TEST_F(UpDown, ClickingAnArrowLeavesTheFocusInTheEdit) {
    // Without this wait the last check could fail merely because the window was not active yet,
    // whatever the click did.
    ASSERT_TRUE(WaitUntil([&] { return FEdit->hasFocus(); }));
    Do("u");
    EXPECT_TRUE(FEdit->hasFocus());
}

} // namespace
