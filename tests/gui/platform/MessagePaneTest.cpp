// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "MessagePane.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <gtest/gtest.h>

#include <malloc.h>

namespace {

// Drives the message pane with numbered lines and with simulated mouse, keyboard, menu and
// accessibility input, then checks the text it holds, its scroll bars, its selection and its
// pixels. Added lines stay pending until Flush, or the pane's own later hand-over, gives them to
// the view, so many tests flush and then call ProcessMessages before they look at positions or
// scroll ranges. Expected text is rebuilt from line numbers alone: LineText(17) is "Accepted at
// 17,1.", as 17 % 16 is 1. Later tests set the pane beside a QPlainTextEdit, or beside text
// painted by hand, and compare the two.
QString LineText(std::size_t i) {
    return QStringLiteral("Accepted at %1,%2.").arg(i).arg(i % 16);
}

// Takes the half-open range from..to and puts no break after the last line, so equal bounds give
// an empty string. The size of Joined(0, n) is therefore the offset of the break after line n - 1,
// and one more is where line n starts; the selection tests compute their offsets this way.
QString Joined(std::size_t from, std::size_t to) {
    QStringList lines;
    for (std::size_t i = from; i < to; ++i)
        lines.append(LineText(i));
    return lines.join(QLatin1Char('\n'));
}

// The window's font and scroll bars, and the pane's size in the window.
void LikeTheWindow(QAbstractScrollArea &pane) {
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(8);
    pane.setFont(font);
    // With the bars always there, the viewport keeps its size as lines arrive; a bar that came and
    // went would change how many lines fit.
    pane.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane.resize(226, 150);
}

// googletest builds a new fixture for each test, so every test starts with a pane of its own that
// holds no lines.
class MessagePane : public testing::Test {
protected:
    void SetUp() override {
        LikeTheWindow(FPane);
        FPane.show();
        // Clicks, grabs and line positions need a window that is really on the screen. A failed
        // assertion here also keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FPane));
    }

    // Only adds, over the half-open range from..to; the caller decides whether to flush or to wait
    // for the hand-over.
    void AddLines(std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            // This goes through the overload for UTF-8 bytes. The pointer is good only until the
            // end of this statement, because the byte array behind it is a temporary.
            FPane.Add(LineText(i).toUtf8().constData());
        }
    }

    // Where a line is in the viewport now: its box, and a point on its first character.
    QRectF LineRect(std::size_t index) { return FPane.LineRect(index); }
    // Valid only until the pane scrolls or drops lines, so ask again after either. The margin is
    // added because the line's box starts left of its first character.
    QPoint LineStart(std::size_t index) {
        const QRectF rect = LineRect(index);
        return QPoint(int(rect.left() + TMessagePane::Margin), int(rect.center().y()));
    }

    QString Shown() { return FPane.ShownText(); }

    TMessagePane FPane;
};

TEST_F(MessagePane, KeepsTheLinesInOrderAndClears) {
    AddLines(0, 5);
    FPane.Add(QStringLiteral("No more solutions."));
    ASSERT_EQ(FPane.LineCount(), 6u);
    EXPECT_EQ(FPane.Line(0), LineText(0));
    EXPECT_EQ(FPane.Line(5), QStringLiteral("No more solutions."));
    EXPECT_EQ(FPane.Lines(), (Joined(0, 5) + QStringLiteral("\nNo more solutions.")).split('\n'));
    // Index 6 is one past the last line: reading there gives an empty string.
    EXPECT_EQ(FPane.Line(6), QString());
    FPane.Flush();
    EXPECT_EQ(FPane.LineCount(), 6u) << "the count is the same before and after the hand-over";
    EXPECT_EQ(FPane.Line(5), QStringLiteral("No more solutions."));
    EXPECT_EQ(Shown(), Joined(0, 5) + QStringLiteral("\nNo more solutions."));
    // Left unflushed on purpose: Lines and Line must include pending lines, and the Clear below
    // must drop this one together with those already shown.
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

// The empty line is flushed on its own first, so the view then holds one line but no characters.
// The next line must still get a break in front of it, hence "\nafter"; deciding by the length of
// the text would lose that break.
TEST_F(MessagePane, AnEmptyLineIsALine) {
    FPane.Add("");
    FPane.Flush();
    EXPECT_EQ(FPane.LineCount(), 1u);
    FPane.Add("after");
    FPane.Flush();
    EXPECT_EQ(FPane.Lines(), QStringList({QString(), QStringLiteral("after")}));
    EXPECT_EQ(Shown(), QStringLiteral("\nafter"));
}

TEST_F(MessagePane, KeepsTextThatIsNotAscii) {
    // The three escaped bytes are the UTF-8 form of U+265B, so the overload for bytes and the one
    // for QString must end up with the same character.
    FPane.Add("Königsdame \xe2\x99\x9b");
    FPane.Add(QStringLiteral("Dame \u265B"));
    EXPECT_EQ(FPane.Lines(),
              QStringList({QStringLiteral("Königsdame \u265B"), QStringLiteral("Dame \u265B")}));
}

// No Flush here: right after the adds nothing is shown, and the wait lets events run until the
// pane hands over all 40 lines by itself.
TEST_F(MessagePane, HandsBufferedLinesToTheViewWithoutBeingAsked) {
    AddLines(0, 40);
    EXPECT_EQ(Shown(), QString()) << "each line went to the view on its own";
    EXPECT_TRUE(WaitUntil([&] { return Shown() == Joined(0, 40); }));
}

class MessagePaneCap : public MessagePane, public testing::WithParamInterface<std::size_t> {};

TEST_P(MessagePaneCap, KeepsTheNewestLinesAndDropsTheOldest) {
    const std::size_t total = GetParam();
    // The highest count is tracked after every single Add, since a check at the end alone would
    // miss a pane that grows past the limit and trims itself later.
    std::size_t most = 0;
    for (std::size_t i = 0; i < total; ++i) {
        FPane.Add(LineText(i));
        most = std::max(most, FPane.LineCount());
    }
    EXPECT_LE(most, TMessagePane::MaxLines);
    FPane.Flush();
    const std::size_t count = FPane.LineCount();
    EXPECT_EQ(count, std::min(total, TMessagePane::MaxLines));
    EXPECT_EQ(FPane.ShownCount(), count);
    EXPECT_EQ(FPane.Line(count - 1), LineText(total - 1));
    // total - count lines have been dropped. With one line more than MaxLines that is 1, so the
    // first line kept is LineText(1).
    EXPECT_EQ(FPane.Line(0), LineText(total - count));
    EXPECT_TRUE(Shown().startsWith(LineText(total - count) + QLatin1Char('\n')));
    EXPECT_TRUE(Shown().endsWith(QLatin1Char('\n') + LineText(total - 1)));
    Application->ProcessMessages();
    EXPECT_EQ(FPane.verticalScrollBar()->value(), FPane.verticalScrollBar()->maximum())
        << "not at the newest line after the oldest were dropped";
    // The same shift must hold for lines in the middle of the pane, not just for its two ends.
    EXPECT_EQ(FPane.Line(FPane.FirstVisibleLine() + 1),
              LineText(total - count + FPane.FirstVisibleLine() + 1));
}

// The totals sit exactly at the limit, one past it, and one block past it without and with a
// further line. The last turns the pane over more than twice: of 3 * MaxLines + 7 lines, 2 *
// MaxLines + 7 are dropped.
INSTANTIATE_TEST_SUITE_P(Totals, MessagePaneCap,
                         testing::Values(TMessagePane::MaxLines, TMessagePane::MaxLines + 1,
                                         TMessagePane::MaxLines + TMessageLines::BlockLines,
                                         TMessagePane::MaxLines + TMessageLines::BlockLines + 1,
                                         3 * TMessagePane::MaxLines + 7));

TEST_F(MessagePane, StaysScrolledToTheNewestLine) {
    QScrollBar *bar = FPane.verticalScrollBar();
    for (int batch = 0; batch < 5; ++batch) {
        const std::size_t end = std::size_t(batch + 1) * 50;
        AddLines(end - 50, end);
        // Waits for the pane's own hand-over instead of flushing, so following the newest line is
        // tested the way it happens in use.
        ASSERT_TRUE(WaitUntil([&] { return FPane.ShownCount() == end; }));
        Application->ProcessMessages();
        // Without this, the next check would pass for a bar that has no range at all, as 0 equals
        // 0.
        EXPECT_GT(bar->maximum(), 0);
        EXPECT_EQ(bar->value(), bar->maximum());
        EXPECT_TRUE(QRectF(FPane.viewport()->rect()).contains(LineRect(end - 1)))
            << "the newest line is not in view after batch " << batch;
    }
}

TEST_F(MessagePane, UserWhoScrolledUpIsNotPulledDown) {
    AddLines(0, 200);
    FPane.Flush();
    // Moves the view away from the newest line; the second hand-over must then leave the position
    // alone.
    FPane.verticalScrollBar()->setValue(0);
    AddLines(200, 300);
    FPane.Flush();
    EXPECT_EQ(FPane.verticalScrollBar()->value(), 0);
    EXPECT_EQ(FPane.FirstVisibleLine(), 0u);
}

TEST_F(MessagePane, LinesReadStayInViewWhileTheOldestAreDropped) {
    AddLines(0, TMessagePane::MaxLines);
    FPane.Flush();
    Application->ProcessMessages();
    // Chosen above 3000, the number of lines dropped below, so that the line being read is still
    // held at the end.
    FPane.verticalScrollBar()->setValue(5000);
    // The text is remembered and not the index, because the index changes: a line at 5000 is at
    // 2000 once 3000 older ones are gone. The scroll position must move by as much for the same
    // text to stay on top.
    const QString read = FPane.Line(FPane.FirstVisibleLine());
    // The user clicks into the line they read, as one does to select from it.
    QTest::mouseClick(FPane.viewport(), Qt::LeftButton, {}, LineStart(5001));
    AddLines(TMessagePane::MaxLines, TMessagePane::MaxLines + 3000);
    FPane.Flush();
    Application->ProcessMessages();
    EXPECT_EQ(FPane.Line(0), LineText(3000));
    EXPECT_EQ(FPane.Line(FPane.FirstVisibleLine()), read);
}

TEST_F(MessagePane, HorizontalScrollBarReachesTheEndOfTheLongestLine) {
    AddLines(0, 20);
    FPane.Flush();
    Application->ProcessMessages();
    // Lines this short fit in the viewport, so any range seen later comes from the long line.
    EXPECT_EQ(FPane.horizontalScrollBar()->maximum(), 0);
    FPane.Add(QString(300, QLatin1Char('*')));
    FPane.Flush();
    Application->ProcessMessages();
    EXPECT_GT(FPane.horizontalScrollBar()->maximum(), 0);
    EXPECT_GE(FPane.horizontalScrollBar()->maximum() + FPane.viewport()->width(),
              int(LineRect(20).width()));
}

TEST_F(MessagePane, CtrlCCopiesTheSelectedText) {
    AddLines(0, 10);
    FPane.Flush();
    Application->ProcessMessages();
    // From the third character of line 2 to the end of line 4.
    const int start = int(Joined(0, 2).size()) + 1 + 2;
    FPane.SetSelection(start, int(Joined(0, 5).size()));
    // Emptied first, so that text left over from an earlier copy cannot satisfy the check.
    QApplication::clipboard()->clear();
    QTest::keyClick(&FPane, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), Joined(2, 5).mid(2));
}

TEST_F(MessagePane, CtrlACtrlCCopiesEverythingShown) {
    AddLines(0, 10);
    FPane.Flush();
    // These two lines are still pending when the keys arrive, and the expected copy leaves them
    // out: select all covers what is shown, not all that is held.
    AddLines(10, 12);
    QApplication::clipboard()->clear();
    QTest::keyClick(&FPane, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&FPane, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), Joined(0, 10));
}

TEST_F(MessagePane, SelectsByMouseAndShiftClick) {
    AddLines(0, 5);
    FPane.Flush();
    Application->ProcessMessages();
    QTest::mouseClick(FPane.viewport(), Qt::LeftButton, {}, LineStart(0));
    // Two pixels inside the right edge of the line's box, which must count as the place after its
    // last character, so the whole third line is selected.
    const QRectF third = LineRect(2);
    QTest::mouseClick(FPane.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      QPoint(int(third.right()) - 2, int(third.center().y())));
    QApplication::clipboard()->clear();
    QTest::keyClick(&FPane, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), Joined(0, 3));
}

TEST_F(MessagePane, SelectsByDragging) {
    AddLines(0, 5);
    FPane.Flush();
    Application->ProcessMessages();
    const QRectF fourth = LineRect(3);
    QTest::mousePress(FPane.viewport(), Qt::LeftButton, {}, LineStart(1));
    QTest::mouseMove(FPane.viewport(), QPoint(int(fourth.right()) - 2, int(fourth.center().y())));
    QTest::mouseRelease(FPane.viewport(), Qt::LeftButton, {},
                        QPoint(int(fourth.right()) - 2, int(fourth.center().y())));
    EXPECT_EQ(FPane.SelectedText(), Joined(1, 4));
    // A separate selection clipboard exists on X11 but not on every platform, so it is checked
    // only where there is one.
    if (QApplication::clipboard()->supportsSelection()) {
        EXPECT_EQ(QApplication::clipboard()->text(QClipboard::Selection), Joined(1, 4))
            << "the selection is not there for a middle click";
    }
}

// A double click selects the word under the pointer, a triple click its line with the line
// break after it.
TEST_F(MessagePane, SelectsAWordByDoubleClickAndALineByTripleClick) {
    AddLines(0, 5);
    FPane.Flush();
    Application->ProcessMessages();
    // Three pixels to the right puts the pointer clearly inside the first word and not on its
    // edge.
    const QPoint onAccepted = LineStart(2) + QPoint(3, 0);
    QTest::mouseDClick(FPane.viewport(), Qt::LeftButton, {}, onAccepted);
    EXPECT_EQ(FPane.SelectedText(), QStringLiteral("Accepted"));
    // One more click counts as the third only because it follows the double click quickly and at
    // the same place. Do not put a wait or another position between the two.
    QTest::mouseClick(FPane.viewport(), Qt::LeftButton, {}, onAccepted);
    EXPECT_EQ(FPane.SelectedText(), LineText(2) + QLatin1Char('\n'));
}

TEST_F(MessagePane, ASelectionStaysOnItsTextWhileTheOldestLinesAreDropped) {
    AddLines(0, TMessagePane::MaxLines);
    FPane.Flush();
    const int start = int(Joined(0, 50).size()) + 1;
    FPane.SetSelection(start, start + int(Joined(50, 53).size()));
    ASSERT_EQ(FPane.SelectedText(), Joined(50, 53));
    AddLines(TMessagePane::MaxLines, TMessagePane::MaxLines + 20);
    FPane.Flush();
    EXPECT_EQ(FPane.SelectedText(), Joined(50, 53));
    EXPECT_EQ(FPane.AnchorPosition(), int(Joined(20, 50).size()) + 1);
}

TEST_F(MessagePane, ContextMenuOffersCopyAndSelectAll) {
    AddLines(0, 5);
    FPane.Flush();
    Application->ProcessMessages();
    // Opens the menu as a right click would, checks its two actions and triggers one. The two
    // calls depend on their order: the first selects everything, which is what enables copy in the
    // second.
    const auto menuShown = [&](bool selected) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, LineStart(1),
                                FPane.viewport()->mapToGlobal(LineStart(1)));
        // The pane must open the menu without blocking in this call, since the code that finds and
        // closes the menu runs only after it returns.
        QApplication::sendEvent(FPane.viewport(), &event);
        QMenu *menu = nullptr;
        EXPECT_TRUE(WaitUntil([&] {
            menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            return menu != nullptr;
        }));
        // The expectation above does not stop the lambda, so a menu that never came has to be
        // caught here, before the pointer is used.
        if (menu == nullptr)
            return;
        QAction *copy = menu->findChild<QAction *>(QStringLiteral("edit-copy"));
        QAction *all = menu->findChild<QAction *>(QStringLiteral("select-all"));
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(all, nullptr);
        EXPECT_EQ(copy->isEnabled(), selected);
        EXPECT_TRUE(all->isEnabled());
        if (!selected) {
            all->trigger();
        } else {
            QApplication::clipboard()->clear();
            copy->trigger();
        }
        // Closed before the next call, which would otherwise find this menu as the active popup.
        menu->close();
    };
    menuShown(false);
    EXPECT_EQ(FPane.SelectedText(), Joined(0, 5));
    menuShown(true);
    EXPECT_EQ(QApplication::clipboard()->text(), Joined(0, 5));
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
    EXPECT_TRUE(accessible->state().multiLine);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    // The second line, asked for by a character in it.
    const int inSecond = int(LineText(0).size()) + 3;
    int start = -1;
    int end = -1;
    // Trimmed because a line asked for by its boundaries may come with its break.
    EXPECT_EQ(text->textAtOffset(inSecond, QAccessible::LineBoundary, &start, &end).trimmed(),
              LineText(1));
    EXPECT_EQ(start, int(LineText(0).size()) + 1);
    // A character's place on the screen leads back to it.
    const QRect rect = text->characterRect(inSecond);
    ASSERT_TRUE(rect.isValid());
    EXPECT_EQ(text->offsetAtPoint(rect.center()), inSecond);
    // A selection made by the reader is the pane's.
    text->setSelection(0, 2, inSecond);
    // Offsets 2 to 19 give 17 characters, running across the break between the first two lines.
    EXPECT_EQ(FPane.SelectedText(), Joined(0, 3).mid(2, inSecond - 2));
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, inSecond);
}

// Kept outside the fixture because the accessibility handler is a plain function and can carry no
// state. It outlives a test, so whoever reads it must clear it first.
std::vector<QString> Told;
// Notes an insertion as "+position:text" and a removal as "-position:length"; other kinds of event
// are passed over.
void Tell(QAccessibleEvent *event) {
    if (event->type() == QAccessible::TextInserted) {
        auto *insert = static_cast<QAccessibleTextInsertEvent *>(event);
        Told.push_back(QStringLiteral("+%1:").arg(insert->changePosition()) +
                       insert->textInserted());
    } else if (event->type() == QAccessible::TextRemoved) {
        auto *remove = static_cast<QAccessibleTextRemoveEvent *>(event);
        Told.push_back(QStringLiteral("-%1:%2")
                           .arg(remove->changePosition())
                           .arg(remove->textRemoved().size()));
    }
}

// As if a screen reader were listening: the platform's accessibility switched on.
void ScreenReader(bool on) {
    // Qt tells nobody of text changes while accessibility is inactive, and the switch belongs to
    // the whole program, so a test that turns it on must turn it off again.
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(on);
}

TEST_F(MessagePane, TellsScreenReadersOfEachHandOver) {
    QAccessible::installUpdateHandler(Tell);
    ScreenReader(true);
    ASSERT_TRUE(QAccessible::isActive());
    // Drops whatever was reported while accessibility was being switched on, so that only the
    // hand-overs below are compared.
    Told.clear();
    AddLines(0, 2);
    FPane.Flush();
    AddLines(2, 3);
    FPane.Flush();
    FPane.Clear();
    ScreenReader(false);
    QAccessible::installUpdateHandler(nullptr);
    const int two = int(Joined(0, 2).size());
    EXPECT_EQ(Told, (std::vector<QString>{QStringLiteral("+0:") + Joined(0, 2),
                                          QStringLiteral("+%1:\n").arg(two) + LineText(2),
                                          QStringLiteral("-0:%1").arg(Joined(0, 3).size())}));
}

#if !defined(__SANITIZE_ADDRESS__)
// A held line costs little more than its characters: the heap grows by less than 80 bytes a
// line of 20 characters or so (a text document takes about 260, and a line it has laid out
// 400 more).
TEST_F(MessagePane, AHeldLineCostsLittleMoreThanItsCharacters) {
    // The first thousand lines pay for what is set up once, such as fonts, so that it does not
    // count towards the cost of a line.
    AddLines(0, 1000);
    FPane.Flush();
    Application->ProcessMessages();
    // Sums the bytes in use in the heap and those malloc has mapped on their own; big blocks are
    // mapped, and would be missed by the first number alone.
    const std::size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
    AddLines(1000, TMessagePane::MaxLines);
    FPane.Flush();
    Application->ProcessMessages();
    const std::size_t after = mallinfo2().uordblks + mallinfo2().hblkhd;
    const double perLine = double(after - before) / double(TMessagePane::MaxLines - 1000);
    EXPECT_LT(perLine, 80.0);
}
#endif

// The pane draws exactly what the plain text edit it replaces drew with the same lines, in
// the same state: a read-only, unwrapped QPlainTextEdit with a document margin of 3.
struct TLook {
    const char *Name;
    std::size_t Lines;
    int Top;      // the vertical scroll bar's value; -1 the newest line
    int Left;     // the horizontal one's
    int FromLine; // a selection by mouse from this line's ...
    // A pixel in the viewport, not a character; the height of the click comes from the line.
    int FromX;    // ... x, to
    int ToLine;   // this line's ...
    int ToX;      // ... x; FromLine < 0: none
    bool Focused;
};

// googletest finds this by its name and prints the look's name in failures, where it would
// otherwise dump the struct's bytes.
void PrintTo(const TLook &look, std::ostream *out) {
    *out << look.Name;
}

class MessagePaneLook : public testing::TestWithParam<TLook> {};

TEST_P(MessagePaneLook, DrawsAsThePlainTextEditItReplaces) {
    const TLook &look = GetParam();
    QPlainTextEdit edit;
    edit.setReadOnly(true);
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    edit.setUndoRedoEnabled(false);
    edit.document()->setDocumentMargin(3);
    TMessagePane pane;
    for (QAbstractScrollArea *area :
         {static_cast<QAbstractScrollArea *>(&edit), static_cast<QAbstractScrollArea *>(&pane)}) {
        LikeTheWindow(*area);
        area->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(area));
    }
    QStringList lines = Joined(0, look.Lines).split(QLatin1Char('\n'));
    // One line wider than the viewport gives the horizontal bar a range, which the state scrolled
    // to the right needs.
    if (lines.size() > 1)
        lines[1] = QStringLiteral("A longer line, longer than the pane is wide: ") + lines[1];
    edit.setPlainText(lines.join(QLatin1Char('\n')));
    for (const QString &line : lines)
        pane.Add(line);
    pane.Flush();
    Application->ProcessMessages();
    // The ranges are compared before any scrolling: one value set on both bars means the same
    // place only if they agree on the range.
    EXPECT_EQ(pane.verticalScrollBar()->maximum(), edit.verticalScrollBar()->maximum());
    EXPECT_EQ(pane.verticalScrollBar()->pageStep(), edit.verticalScrollBar()->pageStep());
    EXPECT_EQ(pane.horizontalScrollBar()->maximum(), edit.horizontalScrollBar()->maximum());
    EXPECT_EQ(pane.horizontalScrollBar()->pageStep(), edit.horizontalScrollBar()->pageStep());
    for (QAbstractScrollArea *area :
         {static_cast<QAbstractScrollArea *>(&edit), static_cast<QAbstractScrollArea *>(&pane)}) {
        QScrollBar *bar = area->verticalScrollBar();
        bar->setValue(look.Top < 0 ? bar->maximum() : look.Top);
        area->horizontalScrollBar()->setValue(look.Left);
    }
    Application->ProcessMessages();
    std::vector<QImage> shots;
    for (QAbstractScrollArea *area :
         {static_cast<QAbstractScrollArea *>(&edit), static_cast<QAbstractScrollArea *>(&pane)}) {
        if (look.FromLine >= 0) {
            // The same clicks at the same places of the same lines.
            const QRectF from = pane.LineRect(std::size_t(look.FromLine));
            const QRectF to = pane.LineRect(std::size_t(look.ToLine));
            QTest::mouseClick(area->viewport(), Qt::LeftButton, {},
                              QPoint(look.FromX, int(from.center().y())));
            QTest::mouseClick(area->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                              QPoint(look.ToX, int(to.center().y())));
        }
        // Only one widget can have the focus at a time, so each is focused and grabbed in its own
        // round of the loop.
        if (look.Focused) {
            area->activateWindow();
            area->setFocus();
            EXPECT_TRUE(WaitUntil([&] { return area->hasFocus(); }));
        } else {
            area->clearFocus();
        }
        Application->ProcessMessages();
        shots.push_back(area->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
    // QTextCursor gives line breaks as U+2029, which are turned into newlines to match the pane's
    // text.
    EXPECT_EQ(pane.SelectedText(), edit.textCursor().selectedText().replace(QChar(0x2029), '\n'));
    // Must stop the test if it fails, as the loop below reads both images at the same coordinates.
    ASSERT_EQ(shots[0].size(), shots[1].size());
    int differ = 0;
    for (int y = 0; y < shots[0].height(); ++y)
        for (int x = 0; x < shots[0].width(); ++x)
            differ += shots[0].pixel(x, y) != shots[1].pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differ, 0) << "pixels differ from the plain text edit's";
    if (differ != 0) {
        shots[0].save(QStringLiteral("/tmp/pane-look-edit-%1.png").arg(look.Name));
        shots[1].save(QStringLiteral("/tmp/pane-look-pane-%1.png").arg(look.Name));
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, MessagePaneLook,
    testing::Values(TLook{"newest", 30, -1, 0, -1, 0, 0, 0, false},
                    TLook{"top", 30, 0, 0, -1, 0, 0, 0, false},
                    TLook{"middle", 30, 7, 0, -1, 0, 0, 0, false},
                    TLook{"right", 30, 0, 60, -1, 0, 0, 0, false},
                    TLook{"fewer than fit", 3, 0, 0, -1, 0, 0, 0, false},
                    TLook{"one line", 1, 0, 0, -1, 0, 0, 0, false},
                    TLook{"selection over lines", 12, 0, 0, 2, 30, 5, 40, false},
                    TLook{"selection focused", 12, 0, 0, 2, 30, 5, 40, true},
                    TLook{"selection in a line", 12, 0, 0, 4, 20, 4, 70, true},
                    TLook{"selection up to the end", 12, 0, 0, 3, 10, 11, 200, true}),
    [](const testing::TestParamInfo<TLook> &look) {
        // googletest allows only letters, digits and underscores in these names, so "fewer than
        // fit" becomes "fewer_than_fit".
        std::string name = look.param.Name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// An empty pane measures no line until it must: its scroll bars still have the plain text
// edit's ranges at every height, lower than a line too, with the scroll bars always there (as in
// the window) and as needed, and after its lines are cleared.
TEST(MessagePaneEmpty, ScrollsAsThePlainTextEditAtEveryHeight) {
    // Two policies, eleven heights and two histories make 44 rounds, each with a new window; the
    // trace names the round that failed.
    for (const Qt::ScrollBarPolicy policy : {Qt::ScrollBarAlwaysOn, Qt::ScrollBarAsNeeded}) {
        for (const int height : {12, 16, 20, 24, 26, 28, 30, 34, 40, 60, 150}) {
            for (const bool cleared : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "height " << height << (cleared ? ", cleared" : "")
                             << (policy == Qt::ScrollBarAsNeeded ? ", bars as needed" : ""));
                // As in the window: each a child, placed before its window is shown.
                QWidget window;
                window.resize(500, 200);
                // Edit and pane are children of the window, which deletes them when it goes out of
                // scope at the end of the round.
                auto *edit = new QPlainTextEdit(&window);
                edit->setReadOnly(true);
                edit->setLineWrapMode(QPlainTextEdit::NoWrap);
                edit->document()->setDocumentMargin(3);
                auto *pane = new TMessagePane(&window);
                for (QAbstractScrollArea *area : {static_cast<QAbstractScrollArea *>(edit),
                                                  static_cast<QAbstractScrollArea *>(pane)}) {
                    LikeTheWindow(*area);
                    // Policy and geometry have to come after LikeTheWindow, which sets both bars
                    // to always on and the height to 150.
                    area->setVerticalScrollBarPolicy(policy);
                    area->setHorizontalScrollBarPolicy(policy);
                    area->setGeometry(area == pane ? 250 : 0, 0, 226, height);
                }
                window.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
                // Only the pane is filled and cleared; the edit stays untouched, so a cleared pane
                // must scroll like one that never held a line.
                if (cleared) {
                    pane->Add(LineText(1));
                    pane->Flush();
                    pane->Clear();
                }
                Application->ProcessMessages();
                EXPECT_EQ(pane->verticalScrollBar()->maximum(),
                          edit->verticalScrollBar()->maximum());
                EXPECT_EQ(pane->verticalScrollBar()->pageStep(),
                          edit->verticalScrollBar()->pageStep());
            }
        }
    }
}

// The pixels of one line as the pane drew it, and the same text drawn by hand in the pane's
// font at the same place, as masks of the dark pixels; how many pixels differ.
class MessagePaneScreen : public MessagePane {
protected:
    // Cutting at half grey leaves the body of the letters and drops the faint shades at their
    // edges, so slight differences in smoothing do not count.
    static QImage Ink(const QImage &image) {
        QImage ink(image.size(), QImage::Format_Mono);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink.setPixel(x, y, qGray(image.pixel(x, y)) < 128 ? 1 : 0);
        return ink;
    }

    // How many pixels of the line `index` differ from `text` drawn in its place.
    int Difference(const QImage &screen, std::size_t index, const QString &text) {
        // The box is widened to whole pixels and then clipped, so that both copies below cover the
        // same pixels of the viewport.
        const QRect rect = LineRect(index).toAlignedRect().intersected(screen.rect());
        // This layout is never drawn. It only supplies the ascent, which turns the top of the line
        // into the baseline that drawText expects.
        QTextLayout layout(text, FPane.font());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLeadingIncluded(true);
        layout.endLayout();
        // As large as the grabbed viewport, so the text can be painted at the line's own
        // coordinates and both images cut with one rectangle.
        QImage drawn(screen.size(), QImage::Format_RGB32);
        drawn.fill(Qt::white);
        QPainter painter(&drawn);
        painter.setFont(FPane.font());
        painter.setPen(Qt::black);
        const QPointF origin = LineRect(index).topLeft() + QPointF(TMessagePane::Margin, 0);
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
    ASSERT_TRUE(WaitUntil([&] { return FPane.ShownCount() == 30; }));
    Application->ProcessMessages();
    const QImage screen = FPane.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const std::size_t first = FPane.FirstVisibleLine();
    // The loop below needs this as well: its index is unsigned and counts down, and with first at
    // 0 it would wrap around instead of ending.
    ASSERT_GT(first, 0u) << "the pane did not scroll";
    int checked = 0;
    for (std::size_t index = 29; index >= first; --index) {
        if (!QRectF(screen.rect()).contains(LineRect(index)))
            continue; // cut by the viewport's edge
        ++checked;
        const int right = Difference(screen, index, LineText(index));
        const int wrong = Difference(screen, index, LineText(index + 7));
        EXPECT_LE(right, 4) << "line " << index << " is not drawn as its text";
        EXPECT_GT(wrong, right + 10) << "line " << index << " also passes for another text";
    }
    // Keeps the test from passing when every line was skipped as cut off.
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
    // Each pixel of the mask is 0 or 1, so the sum is the number of dark ones; a single one left
    // would fail.
    EXPECT_EQ(dark, 0);
}

} // namespace
