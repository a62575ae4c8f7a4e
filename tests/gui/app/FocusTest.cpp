// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// Where Tab takes the focus, without and with an assistive technology: the run buttons, the
// board and the splitter bar are Tab stops only while one is active.
#include "WindowFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QSplitterHandle>

namespace {

class Focus : public TWindowTest {
protected:
    void TearDown() override {
        QAccessible::setActive(false);
        TWindowTest::TearDown();
    }

    // The controls Tab visits from the board size on, by name, until it comes back there.
    QStringList TabRound() {
        auto *start = Control<QWidget>("edtGridSize");
        W->activateWindow();
        start->setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == start; }));
        QStringList visited;
        for (int guard = 0; guard < 30; ++guard) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *now = QApplication::focusWidget();
            if (now == nullptr || now == start) {
                break;
            }
            visited.append(Name(now));
        }
        return visited;
    }

    QString Name(QWidget *widget) const {
        if (widget == W->GetBoard()) {
            return QStringLiteral("board");
        }
        if (qobject_cast<QSplitterHandle *>(widget) != nullptr) {
            return QStringLiteral("splitter bar");
        }
        return widget->objectName();
    }

    const QStringList Designed{"barDelay",
                               "chkShowTextMessages",
                               "chkPauseAfterSolution",
                               "chkAnimatePlacements",
                               "chkSizeWindowToBoard",
                               "chkSingleStep",
                               "mmoInfo"};
};

TEST_F(Focus, TabGoesTheDesignedRoundWithoutAssistiveTechnology) {
    ASSERT_FALSE(QAccessible::isActive());
    EXPECT_EQ(TabRound(), Designed);
    for (const char *name : {"btnStop", "btnPause", "btnPlay"}) {
        EXPECT_EQ(Control<QWidget>(name)->focusPolicy(), Qt::NoFocus) << name;
    }
    EXPECT_EQ(W->GetBoard()->focusPolicy(), Qt::NoFocus);
}

TEST_F(Focus, TabReachesTheRunButtonsTheBoardAndTheBarWithAScreenReader) {
    QAccessible::setActive(true);
    const QStringList assisted =
        Designed + QStringList{"splitter bar", "board", "btnStop", "btnPause", "btnPlay"};
    EXPECT_EQ(TabRound(), assisted);
    // A new board is a Tab stop too, in the same place.
    StepTo(5);
    EXPECT_EQ(TabRound(), assisted);
    // And without the screen reader again, the designed round.
    QAccessible::setActive(false);
    EXPECT_EQ(TabRound(), Designed);
}

TEST_F(Focus, KeysOfAFocusedRunButtonAndBarClickThem) {
    QAccessible::setActive(true);
    W->activateWindow();
    auto *stop = Control<TSpeedButton>("btnStop");
    stop->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == stop; }));
    QTest::keyClick(stop, Qt::Key_Space);
    EXPECT_TRUE(stop->Down());
    // The arrows leave the group alone.
    QTest::keyClick(stop, Qt::Key_Right);
    EXPECT_TRUE(stop->Down());
    EXPECT_EQ(W->GetRunState(), rsReady);

    auto *splitter = Control<TSplitter>("splitMain");
    QSplitterHandle *bar = splitter->handle(1);
    bar->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == bar; }));
    QTest::keyClick(bar, Qt::Key_Space);
    EXPECT_TRUE(splitter->HotSpotClosed());
    QTest::keyClick(bar, Qt::Key_Return);
    EXPECT_FALSE(splitter->HotSpotClosed());
}

} // namespace
