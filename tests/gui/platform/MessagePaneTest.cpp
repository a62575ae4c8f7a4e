// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "MessagePane.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

QString LineText(std::size_t i) {
    return QStringLiteral("Accepted at %1,%2.").arg(i).arg(i % 16);
}

QString Joined(std::size_t from, std::size_t to) {
    QStringList lines;
    for (std::size_t i = from; i < to; ++i)
        lines.append(LineText(i));
    return lines.join(QLatin1Char('\n'));
}

// The pane, with the plain text edit's view geometry open to the tests.
class TPane : public TMessagePane {
public:
    using QPlainTextEdit::blockBoundingGeometry;
    using QPlainTextEdit::contentOffset;
    using QPlainTextEdit::firstVisibleBlock;
};

class MessagePane : public testing::Test {
protected:
    void SetUp() override {
        // The window's font and scroll bars.
        QFont font(QStringLiteral("Courier New"));
        font.setPointSize(8);
        FPane.setFont(font);
        FPane.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        FPane.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        FPane.resize(226, 150);
        FPane.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FPane));
    }

    void AddLines(std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            FPane.Add(LineText(i).toUtf8().constData());
        }
    }

    // Where a line of the document is in the viewport now.
    QRectF LineRect(int number) {
        const QTextBlock block = FPane.document()->findBlockByNumber(number);
        return FPane.blockBoundingGeometry(block).translated(FPane.contentOffset());
    }
    QPoint LineStart(int number) {
        const QRectF rect = LineRect(number);
        return QPoint(int(rect.left() + FPane.document()->documentMargin()),
                      int(rect.center().y()));
    }

    // What the text shows, the document's own words.
    QString Shown() { return FPane.toPlainText(); }

    TPane FPane;
};

TEST_F(MessagePane, KeepsTheLinesInOrderAndClears) {
    AddLines(0, 5);
    FPane.Add(QStringLiteral("No more solutions."));
    ASSERT_EQ(FPane.LineCount(), 6u);
    EXPECT_EQ(FPane.Line(0), LineText(0));
    EXPECT_EQ(FPane.Line(5), QStringLiteral("No more solutions."));
    EXPECT_EQ(FPane.Lines(), (Joined(0, 5) + QStringLiteral("\nNo more solutions.")).split('\n'));
    EXPECT_EQ(FPane.Line(6), QString());
    FPane.Flush();
    EXPECT_EQ(FPane.LineCount(), 6u) << "the count is the same before and after the hand-over";
    EXPECT_EQ(FPane.Line(5), QStringLiteral("No more solutions."));
    EXPECT_EQ(Shown(), Joined(0, 5) + QStringLiteral("\nNo more solutions."));
    FPane.Add("pending");
    EXPECT_EQ(FPane.Lines().size(), 7);
    EXPECT_EQ(FPane.Line(6), QStringLiteral("pending"));
    FPane.Clear();
    EXPECT_EQ(FPane.LineCount(), 0u);
    EXPECT_TRUE(FPane.Lines().isEmpty());
    EXPECT_EQ(Shown(), QString());
    FPane.Flush();
    EXPECT_EQ(Shown(), QString()) << "a line buffered before the clear came back";
    AddLines(0, 2);
    FPane.Flush();
    EXPECT_EQ(FPane.Lines(), Joined(0, 2).split('\n')) << "lines after a clear start afresh";
    EXPECT_EQ(Shown(), Joined(0, 2));
}

TEST_F(MessagePane, AnEmptyLineIsALine) {
    FPane.Add("");
    FPane.Flush();
    EXPECT_EQ(FPane.LineCount(), 1u);
    FPane.Add("after");
    FPane.Flush();
    EXPECT_EQ(FPane.Lines(), QStringList({QString(), QStringLiteral("after")}));
}

TEST_F(MessagePane, HandsBufferedLinesToTheViewWithoutBeingAsked) {
    AddLines(0, 40);
    EXPECT_EQ(Shown(), QString()) << "each line went to the document on its own";
    EXPECT_TRUE(WaitUntil([&] { return Shown() == Joined(0, 40); }));
}

class MessagePaneCap : public MessagePane, public testing::WithParamInterface<std::size_t> {};

TEST_P(MessagePaneCap, KeepsTheNewestLinesAndDropsTheOldest) {
    const std::size_t total = GetParam();
    std::size_t most = 0;
    for (std::size_t i = 0; i < total; ++i) {
        FPane.Add(LineText(i));
        most = std::max(most, FPane.LineCount());
    }
    EXPECT_LE(most, TMessagePane::MaxLines + TMessagePane::MaxPending);
    FPane.Flush();
    const std::size_t count = FPane.LineCount();
    EXPECT_EQ(count, std::min(total, TMessagePane::MaxLines));
    EXPECT_EQ(std::size_t(FPane.document()->blockCount()), count);
    EXPECT_EQ(FPane.Line(count - 1), LineText(total - 1));
    EXPECT_EQ(FPane.Line(0), LineText(total - count));
    EXPECT_EQ(FPane.document()->lastBlock().text(), LineText(total - 1));
    Application->ProcessMessages();
    EXPECT_EQ(FPane.verticalScrollBar()->value(), FPane.verticalScrollBar()->maximum())
        << "not at the newest line after the oldest were dropped";
}

INSTANTIATE_TEST_SUITE_P(Totals, MessagePaneCap,
                         testing::Values(TMessagePane::MaxLines, TMessagePane::MaxLines + 1,
                                         TMessagePane::MaxLines + TMessagePane::MaxPending,
                                         TMessagePane::MaxLines + TMessagePane::MaxPending + 1,
                                         3 * TMessagePane::MaxLines + 7));

TEST_F(MessagePane, StaysScrolledToTheNewestLine) {
    QScrollBar *bar = FPane.verticalScrollBar();
    for (int batch = 0; batch < 5; ++batch) {
        const std::size_t end = std::size_t(batch + 1) * 50;
        AddLines(end - 50, end);
        ASSERT_TRUE(
            WaitUntil([&] { return FPane.document()->lastBlock().text() == LineText(end - 1); }));
        Application->ProcessMessages();
        EXPECT_GT(bar->maximum(), 0);
        EXPECT_EQ(bar->value(), bar->maximum());
        EXPECT_TRUE(QRectF(FPane.viewport()->rect()).contains(LineRect(int(end) - 1)))
            << "the newest line is not in view after batch " << batch;
    }
}

TEST_F(MessagePane, UserWhoScrolledUpIsNotPulledDown) {
    AddLines(0, 200);
    FPane.Flush();
    FPane.verticalScrollBar()->setValue(0);
    AddLines(200, 300);
    FPane.Flush();
    EXPECT_EQ(FPane.verticalScrollBar()->value(), 0);
    EXPECT_EQ(FPane.firstVisibleBlock().text(), LineText(0));
}

TEST_F(MessagePane, LinesReadStayInViewWhileTheOldestAreDropped) {
    AddLines(0, TMessagePane::MaxLines);
    FPane.Flush();
    Application->ProcessMessages();
    FPane.verticalScrollBar()->setValue(5000);
    const QString read = FPane.firstVisibleBlock().text();
    // The user clicks into the line they read, as one does to select from it.
    QTest::mouseClick(FPane.viewport(), Qt::LeftButton, {}, LineStart(5001));
    AddLines(TMessagePane::MaxLines, TMessagePane::MaxLines + 3000);
    FPane.Flush();
    Application->ProcessMessages();
    EXPECT_EQ(FPane.Line(0), LineText(3000));
    EXPECT_EQ(FPane.firstVisibleBlock().text(), read);
}

TEST_F(MessagePane, HorizontalScrollBarReachesTheEndOfTheLongestLine) {
    AddLines(0, 20);
    FPane.Flush();
    Application->ProcessMessages();
    EXPECT_EQ(FPane.horizontalScrollBar()->maximum(), 0);
    FPane.Add(QString(300, QLatin1Char('*')));
    FPane.Flush();
    Application->ProcessMessages();
    EXPECT_GT(FPane.horizontalScrollBar()->maximum(), 0);
}

TEST_F(MessagePane, CtrlCCopiesTheSelectedText) {
    AddLines(0, 10);
    FPane.Flush();
    Application->ProcessMessages();
    // From the third character of line 2 to the end of line 4.
    QTextCursor cursor(FPane.document()->findBlockByNumber(2));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
    cursor.setPosition(FPane.document()->findBlockByNumber(4).position() + int(LineText(4).size()),
                       QTextCursor::KeepAnchor);
    FPane.setTextCursor(cursor);
    QApplication::clipboard()->clear();
    QTest::keyClick(&FPane, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), Joined(2, 5).mid(2));
}

TEST_F(MessagePane, SelectsByMouseAndShiftClick) {
    AddLines(0, 5);
    FPane.Flush();
    Application->ProcessMessages();
    QTest::mouseClick(FPane.viewport(), Qt::LeftButton, {}, LineStart(0));
    const QRectF third = LineRect(2);
    QTest::mouseClick(FPane.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      QPoint(int(third.right()) - 2, int(third.center().y())));
    QApplication::clipboard()->clear();
    QTest::keyClick(&FPane, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), Joined(0, 3));
}

TEST_F(MessagePane, GivesItsTextToScreenReaders) {
    AddLines(0, 3);
    FPane.Flush();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&FPane);
    ASSERT_NE(accessible, nullptr);
    QAccessibleTextInterface *text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), Joined(0, 3));
    EXPECT_TRUE(accessible->state().readOnly);
}

// The pixels of one line as the pane drew it, and the same text drawn by hand in the pane's
// font at the same place, as masks of the dark pixels; how many pixels differ.
class MessagePaneScreen : public MessagePane {
protected:
    static QImage Ink(const QImage &image) {
        QImage ink(image.size(), QImage::Format_Mono);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink.setPixel(x, y, qGray(image.pixel(x, y)) < 128 ? 1 : 0);
        return ink;
    }

    // How many pixels of the line `number` differ from `text` drawn in its place.
    int Difference(const QImage &screen, int number, const QString &text) {
        const QTextBlock block = FPane.document()->findBlockByNumber(number);
        const QRect rect = LineRect(number).toAlignedRect().intersected(screen.rect());
        const QTextLine line = block.layout()->lineAt(0);
        QImage drawn(screen.size(), QImage::Format_RGB32);
        drawn.fill(Qt::white);
        QPainter painter(&drawn);
        painter.setFont(FPane.font());
        painter.setPen(Qt::black);
        const QPointF origin = LineRect(number).topLeft() + line.position();
        painter.drawText(QPointF(origin.x(), origin.y() + line.ascent()), text);
        painter.end();
        const QImage want = Ink(drawn.copy(rect));
        const QImage have = Ink(screen.copy(rect));
        int differ = 0;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x)
                differ += want.pixelIndex(x, y) != have.pixelIndex(x, y) ? 1 : 0;
        return differ;
    }
};

TEST_F(MessagePaneScreen, DrawsTheNewestLinesInItsFont) {
    AddLines(0, 30);
    ASSERT_TRUE(WaitUntil([&] { return FPane.document()->lastBlock().text() == LineText(29); }));
    Application->ProcessMessages();
    const QImage screen = FPane.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int first = FPane.firstVisibleBlock().blockNumber();
    ASSERT_GT(first, 0) << "the pane did not scroll";
    int checked = 0;
    for (int number = 29; number >= first; --number) {
        if (!QRectF(screen.rect()).contains(LineRect(number)))
            continue; // cut by the viewport's edge
        ++checked;
        const int right = Difference(screen, number, LineText(std::size_t(number)));
        const int wrong = Difference(screen, number, LineText(std::size_t(number) + 7));
        EXPECT_LE(right, 4) << "line " << number << " is not drawn as its text";
        EXPECT_GT(wrong, right + 10) << "line " << number << " also passes for another text";
    }
    EXPECT_GE(checked, 5) << "too few whole lines in view";
    EXPECT_LE(LineRect(29).bottom(), screen.height()) << "the newest line is cut";
}

TEST_F(MessagePaneScreen, ShowsNothingAfterAClear) {
    AddLines(0, 30);
    FPane.Flush();
    Application->ProcessMessages();
    FPane.Clear();
    Application->ProcessMessages();
    const QImage ink =
        Ink(FPane.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32));
    int dark = 0;
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            dark += ink.pixelIndex(x, y);
    EXPECT_EQ(dark, 0);
}

} // namespace
