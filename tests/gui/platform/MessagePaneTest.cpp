#include "MessagePane.h"
#include "TestSupport.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

QString LineText(std::size_t i) {
    return QStringLiteral("Accepted at %1,%2.").arg(i).arg(i % 16);
}

class MessagePane : public testing::Test {
protected:
    void SetUp() override {
        FPane.resize(226, 150);
        FPane.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FPane));
    }

    void AddLines(std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            FPane.Add(LineText(i).toUtf8().constData());
        }
    }

    TMessagePane FPane;
};

TEST_F(MessagePane, KeepsTheLinesInOrderAndClears) {
    AddLines(0, 5);
    FPane.Add(QStringLiteral("No more solutions."));
    ASSERT_EQ(FPane.LineCount(), 6u);
    EXPECT_EQ(FPane.Line(0), LineText(0));
    EXPECT_EQ(FPane.Line(5), QStringLiteral("No more solutions."));
    EXPECT_EQ(FPane.Lines().size(), 6);
    EXPECT_EQ(FPane.Line(6), QString());
    FPane.Clear();
    EXPECT_EQ(FPane.LineCount(), 0u);
    EXPECT_EQ(FPane.model()->rowCount(), 0);
    AddLines(0, 2);
    EXPECT_EQ(FPane.Line(0), LineText(0)) << "lines after a clear start afresh";
}

TEST_F(MessagePane, HandsBufferedLinesToTheViewWithoutBeingAsked) {
    AddLines(0, 40);
    EXPECT_TRUE(WaitUntil([&] { return FPane.model()->rowCount() == 40; }));
}

TEST_F(MessagePane, ModelStaysConsistentThroughAddsDropsAndClears) {
    QAbstractItemModelTester tester(FPane.model(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    AddLines(0, 100);
    FPane.Flush();
    AddLines(100, TMessagePane::MaxLines + TMessagePane::DropChunk + 10);
    FPane.Flush();
    FPane.Clear();
    AddLines(0, 3);
    FPane.Flush();
    EXPECT_EQ(FPane.model()->rowCount(), 3);
}

struct TCapCase {
    std::size_t Lines;
};

class MessagePaneCap : public MessagePane, public testing::WithParamInterface<TCapCase> {};

TEST_P(MessagePaneCap, KeepsTheNewestLinesAndDropsTheOldest) {
    const std::size_t total = GetParam().Lines;
    AddLines(0, total);
    const std::size_t count = FPane.LineCount();
    if (total <= TMessagePane::MaxLines) {
        EXPECT_EQ(count, total);
    } else {
        EXPECT_GE(count, TMessagePane::MaxLines);
        EXPECT_LE(count, TMessagePane::MaxLines + TMessagePane::DropChunk);
    }
    EXPECT_EQ(FPane.Line(count - 1), LineText(total - 1));
    EXPECT_EQ(FPane.Line(0), LineText(total - count));
    FPane.Flush();
    EXPECT_EQ(std::size_t(FPane.model()->rowCount()), count);
    EXPECT_EQ(FPane.model()->index(int(count) - 1, 0).data().toString(), LineText(total - 1));
    Application->ProcessMessages();
    EXPECT_EQ(FPane.verticalScrollBar()->value(), FPane.verticalScrollBar()->maximum())
        << "not at the newest line after the oldest were dropped";
}

INSTANTIATE_TEST_SUITE_P(
    Totals, MessagePaneCap,
    testing::Values(TCapCase{TMessagePane::MaxLines}, TCapCase{TMessagePane::MaxLines + 1},
                    TCapCase{TMessagePane::MaxLines + TMessagePane::DropChunk},
                    TCapCase{TMessagePane::MaxLines + TMessagePane::DropChunk + 1},
                    TCapCase{3 * TMessagePane::MaxLines + 7}));

TEST_F(MessagePane, StaysScrolledToTheNewestLine) {
    QScrollBar *bar = FPane.verticalScrollBar();
    for (int batch = 0; batch < 5; ++batch) {
        AddLines(std::size_t(batch) * 50, std::size_t(batch + 1) * 50);
        ASSERT_TRUE(WaitUntil([&] { return FPane.model()->rowCount() == (batch + 1) * 50; }));
        Application->ProcessMessages();
        EXPECT_GT(bar->maximum(), 0);
        EXPECT_EQ(bar->value(), bar->maximum());
    }
    const QModelIndex newest = FPane.model()->index(249, 0);
    EXPECT_TRUE(FPane.viewport()->rect().contains(FPane.visualRect(newest)));
}

TEST_F(MessagePane, UserWhoScrolledUpIsNotPulledDown) {
    AddLines(0, 200);
    FPane.Flush();
    FPane.verticalScrollBar()->setValue(0);
    AddLines(200, 300);
    FPane.Flush();
    EXPECT_EQ(FPane.verticalScrollBar()->value(), 0);
}

TEST_F(MessagePane, HorizontalScrollBarReachesTheEndOfTheLongestLine) {
    AddLines(0, 20);
    FPane.Flush();
    EXPECT_EQ(FPane.horizontalScrollBar()->maximum(), 0);
    FPane.Add(QString(300, QLatin1Char('*')));
    FPane.Flush();
    Application->ProcessMessages();
    EXPECT_GT(FPane.horizontalScrollBar()->maximum(), 0);
}

TEST_F(MessagePane, CtrlCCopiesTheSelectedLinesInOrder) {
    AddLines(0, 10);
    FPane.Flush();
    QItemSelectionModel *selection = FPane.selectionModel();
    selection->select(FPane.model()->index(6, 0), QItemSelectionModel::Select);
    selection->select(QItemSelection(FPane.model()->index(2, 0), FPane.model()->index(4, 0)),
                      QItemSelectionModel::Select);
    QApplication::clipboard()->clear();
    QTest::keyClick(&FPane, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(
        QApplication::clipboard()->text(),
        QStringList({LineText(2), LineText(3), LineText(4), LineText(6)}).join(QLatin1Char('\n')));
}

TEST_F(MessagePane, ExtendedSelectionByMouse) {
    AddLines(0, 5);
    FPane.Flush();
    Application->ProcessMessages();
    const QRect first = FPane.visualRect(FPane.model()->index(0, 0));
    const QRect third = FPane.visualRect(FPane.model()->index(2, 0));
    QTest::mouseClick(FPane.viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseClick(FPane.viewport(), Qt::LeftButton, Qt::ShiftModifier, third.center());
    EXPECT_EQ(FPane.SelectedText(),
              QStringList({LineText(0), LineText(1), LineText(2)}).join(QLatin1Char('\n')));
}

} // namespace
