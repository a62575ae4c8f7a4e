// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// The window fit counts the whole left pane. While the board pane is hidden, that pane is the
// whole window, so each size step would widen the window by a board: the monkey once grew it
// to 23,010 pixels (and its backing store to some 60 MB) in 12,000 actions.
#include "Abuse.h"

#include <QSplitterHandle>

namespace {

enum class THiding { HotSpot, BarAtTheRightEnd };

class Growth : public TAbuseTest, public ::testing::WithParamInterface<THiding> {
protected:
    void HideTheBoardPane() {
        QSplitterHandle *bar = Splitter->handle(1);
        if (GetParam() == THiding::HotSpot) {
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              Splitter->HotSpotRect().center() - bar->pos());
            ASSERT_TRUE(Splitter->HotSpotClosed());
            return;
        }
        const QPoint from(bar->width() / 2, 4);
        const QPoint start = bar->mapTo(Splitter, from);
        const QPoint end(Splitter->width() + 50, start.y());
        QTest::mousePress(bar, Qt::LeftButton, {}, from);
        QTest::mouseMove(bar, bar->mapFrom(Splitter, (start + end) / 2));
        QTest::mouseMove(bar, bar->mapFrom(Splitter, end));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->mapFrom(Splitter, end));
        ASSERT_EQ(Splitter->sizes().value(1), 0) << "the board pane is still there";
    }
};

void PrintTo(THiding hiding, std::ostream *out) {
    *out << (hiding == THiding::HotSpot ? "HotSpot" : "BarAtTheRightEnd");
}

TEST_P(Growth, SizeStepsWithTheBoardPaneHiddenKeepTheWindowOnItsScreen) {
    StepTo(16);
    HideTheBoardPane();
    const QSize screen = W->screen()->availableGeometry().size();
    for (int step = 0; step < 40; ++step) {
        step % 2 == 0 ? StepDown() : StepUp();
        Application->ProcessMessages();
        ASSERT_LE(W->width(), screen.width()) << "after " << step + 1 << " steps";
        ASSERT_LE(W->height(), screen.height()) << "after " << step + 1 << " steps";
    }
    EXPECT_EQ(BrokenInvariant(false), "");
    // Unchecking and checking the option fits the window once more, within the screen too.
    SetChecked(SizeToBoard, false);
    SetChecked(SizeToBoard, true);
    EXPECT_LE(W->width(), screen.width());
}

INSTANTIATE_TEST_SUITE_P(Hidings, Growth,
                         ::testing::Values(THiding::HotSpot, THiding::BarAtTheRightEnd),
                         [](const auto &item) {
                             return std::string(
                                 item.param == THiding::HotSpot ? "HotSpot" : "BarAtTheRightEnd");
                         });

} // namespace
