// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "Splitter.h"
#include "TestSupport.h"

#include <QLabel>
#include <QSplitterHandle>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Two panes as the window has them (resources/VOvevazMain.ui): the left one's layout would like
// to be 200 wide, and each pane may get as small as a pixel. The splitter sits in a window of
// its own, so that its sizes are set here and not by the window manager.
class Splitter : public testing::Test {
protected:
    void SetUp() override {
        FWindow.resize(1000, 400);
        FSplitter.setParent(&FWindow);
        // The bar's 7 pixels enter every expected width below: with the splitter 600 wide and the
        // left pane at 226, the right one gets 600 - 226 - 7 = 367.
        FSplitter.setHandleWidth(7);
        FSplitter.setOpaqueResize(true);
        FSplitter.SetHotSpotVisible(true);
        FLeft = new QWidget(&FSplitter);
        auto *layout = new QVBoxLayout(FLeft);
        auto *wide = new QLabel(QStringLiteral("wide"), FLeft);
        wide->setMinimumSize(200, 150);
        layout->addWidget(wide);
        FRight = new QWidget(&FSplitter);
        for (QWidget *pane : {FLeft, FRight}) {
            // The explicit minimum has to be above zero: Qt then takes it in place of the layout's
            // own minimum, which the 200 wide label would otherwise impose on the left pane.
            pane->setMinimumSize(1, 1);
            FSplitter.addWidget(pane);
        }
        FSplitter.setStretchFactor(1, 1);
        // The position is set while the splitter does not yet have its final size, so the tests
        // that expect 226 also show that it survives the first resize and the showing of the
        // window.
        FSplitter.SetPosition(226);
        FSplitter.resize(600, 300);
        FWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FWindow));
    }

    // QSplitter numbers its handles by the pane to their right and keeps handle 0 hidden, so the
    // bar between the two panes is handle 1.
    QSplitterHandle *Bar() { return FSplitter.handle(1); }
    // The right pane's width as the splitter gives it (0 when it is hidden).
    int RightWidth() {
        // A collapsed pane lies outside the splitter's rectangle and has size 0; both signs must
        // agree before the width is returned.
        const bool shown = FSplitter.rect().intersects(FRight->geometry());
        EXPECT_EQ(shown, FSplitter.sizes().value(1) > 0);
        return FSplitter.sizes().value(1);
    }
    // Drags the bar by `distance` from `from` (a point on the bar), as the mouse does: the
    // point under the mouse moves with the bar.
    void Drag(QPoint from, int distance) {
        // The start is kept in the splitter's coordinates because the bar's own shift as soon as
        // it follows the mouse.
        const QPoint start = Bar()->mapTo(&FSplitter, from);
        QTest::mousePress(Bar(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step) {
            // Whole-number steps that end exactly on the distance: 50 gives 12, 25, 37, 50, and
            // -40 gives -10, -20, -30, -40.
            const QPoint at = start + QPoint(distance * step / 4, 0);
            // Mapped anew at each step, since with opaque resizing the previous move has already
            // shifted the bar.
            QTest::mouseMove(Bar(), Bar()->mapFrom(&FSplitter, at));
        }
        QTest::mouseRelease(Bar(), Qt::LeftButton, {},
                            Bar()->mapFrom(&FSplitter, start + QPoint(distance, 0)));
    }
    // HotSpotRect() is in the splitter's coordinates while mouse events sent to the bar need the
    // bar's, hence the subtraction. Call it again after the bar has moved, and only while the hot
    // spot is visible.
    QPoint HotSpotOnBar() { return FSplitter.HotSpotRect().center() - Bar()->pos(); }

    QWidget FWindow;
    TSplitter FSplitter;
    QWidget *FLeft = nullptr;
    QWidget *FRight = nullptr;
};

TEST_F(Splitter, PositionIsTheLeftPaneWidthAndTheBarIsHandleWidthWide) {
    EXPECT_EQ(FSplitter.Position(), 226);
    EXPECT_EQ(FLeft->width(), 226);
    EXPECT_EQ(Bar()->width(), 7);
    EXPECT_EQ(RightWidth(), 600 - 226 - 7);
}

struct TResizeCase {
    int Width;
    int Left;
};

class SplitterResize : public Splitter, public testing::WithParamInterface<TResizeCase> {};

TEST_P(SplitterResize, TheLeftPaneKeepsItsWidthAndTheRightOneTakesTheChange) {
    FSplitter.resize(GetParam().Width, 300);
    Application->ProcessMessages();
    EXPECT_EQ(FLeft->width(), GetParam().Left);
    EXPECT_EQ(RightWidth(), std::max(0, GetParam().Width - GetParam().Left - 7));
    // Growing again tells a position that is remembered from one that was overwritten while there
    // was too little room.
    FSplitter.resize(900, 300);
    Application->ProcessMessages();
    EXPECT_EQ(FLeft->width(), 226) << "the position comes back when there is room again";
    EXPECT_EQ(FSplitter.Position(), 226);
}

// 233 is the limit, where 226 + 7 leaves the right pane exactly 0. Below it the left pane gives
// way and the bar stays whole: 200 - 7 = 193 and 150 - 7 = 143.
INSTANTIATE_TEST_SUITE_P(Widths, SplitterResize,
                         testing::Values(TResizeCase{876, 226}, TResizeCase{276, 226},
                                         TResizeCase{240, 226}, TResizeCase{233, 226},
                                         TResizeCase{200, 193}, TResizeCase{150, 143}));

TEST_F(Splitter, PanesMayGetSmallerThanTheirLayoutsWish) {
    FSplitter.SetPosition(5);
    EXPECT_EQ(FLeft->width(), 5);
    // What a layout around the splitter would hold it to.
    EXPECT_LT(FSplitter.minimumSizeHint().width(), 50);
    EXPECT_LT(FSplitter.minimumSizeHint().height(), 50);
}

TEST_F(Splitter, HotSpotSitsInTheMiddleOfTheBar) {
    const QRect spot = FSplitter.HotSpotRect();
    const QRect bar = Bar()->geometry();
    EXPECT_TRUE(bar.contains(spot)) << "hot spot outside the bar";
    EXPECT_EQ(spot.width(), 7);
    EXPECT_EQ(spot.height(), 60);
    // One pixel is allowed for the rounding of the centres to whole numbers.
    EXPECT_LE(std::abs(spot.center().y() - bar.center().y()), 1);
    FSplitter.SetHotSpotVisible(false);
    EXPECT_TRUE(FSplitter.HotSpotRect().isNull());
}

TEST_F(Splitter, HotSpotClickHidesTheRightPaneAndASecondOneBringsItBack) {
    QTest::mouseClick(Bar(), Qt::LeftButton, {}, HotSpotOnBar());
    EXPECT_TRUE(FSplitter.HotSpotClosed());
    EXPECT_EQ(RightWidth(), 0);
    // Closed, the left pane takes everything but the bar: 593 of 600.
    EXPECT_EQ(FSplitter.Position(), 600 - 7);

    FSplitter.resize(700, 300);
    Application->ProcessMessages();
    EXPECT_EQ(RightWidth(), 0) << "closed stays closed when the splitter grows";

    // The hot spot is looked up again, as the bar went to the right end of the widened splitter.
    QTest::mouseClick(Bar(), Qt::LeftButton, {}, HotSpotOnBar());
    EXPECT_FALSE(FSplitter.HotSpotClosed());
    EXPECT_EQ(FLeft->width(), 226);
    EXPECT_EQ(FSplitter.Position(), 226);
}

TEST_F(Splitter, ClickOnTheBarOutsideTheHotSpotMovesNothing) {
    // The hot spot is 60 high in the middle of a bar 300 high, about 120 to 179, so y = 10 is well
    // above it.
    QTest::mouseClick(Bar(), Qt::LeftButton, {}, QPoint(3, 10));
    EXPECT_FALSE(FSplitter.HotSpotClosed());
    EXPECT_EQ(FLeft->width(), 226);
}

class SplitterDrag : public Splitter, public testing::WithParamInterface<bool> {};

TEST_P(SplitterDrag, DraggingTheBarMovesIt) {
    // True moves the panes during the drag, false only when the button is released; both must end
    // at 226 + 50 = 276.
    FSplitter.setOpaqueResize(GetParam());
    Drag(QPoint(3, 10), 50);
    EXPECT_EQ(FLeft->width(), 276);
    EXPECT_EQ(FSplitter.Position(), 276);
    FSplitter.resize(800, 300);
    Application->ProcessMessages();
    EXPECT_EQ(FLeft->width(), 276) << "the dragged position is kept";
}

INSTANTIATE_TEST_SUITE_P(RealTime, SplitterDrag, testing::Bool());

TEST_F(Splitter, DragThatStartsOnTheHotSpotMovesTheBar) {
    // The press lands where a click would close the right pane, but a press that turns into a drag
    // must only move the bar: 226 - 40 = 186.
    Drag(HotSpotOnBar(), -40);
    EXPECT_FALSE(FSplitter.HotSpotClosed());
    EXPECT_EQ(FLeft->width(), 186);
}

TEST_F(Splitter, DragAfterAHotSpotCloseOpensItAgain) {
    QTest::mouseClick(Bar(), Qt::LeftButton, {}, HotSpotOnBar());
    ASSERT_TRUE(FSplitter.HotSpotClosed());
    // The drag starts from the closed position, 593, and not from the 226 held before the click,
    // so it ends at 493.
    Drag(QPoint(3, 10), -100);
    EXPECT_FALSE(FSplitter.HotSpotClosed());
    EXPECT_EQ(FLeft->width(), 600 - 7 - 100);
    EXPECT_EQ(FSplitter.Position(), 600 - 7 - 100);
}

} // namespace
