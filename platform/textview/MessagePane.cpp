// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "MessagePane.h"

#include "MessagePaneAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <tuple>

namespace {

// What a plain text edit's document lays its blocks out with: the document's own text
// option (its tab stops and trailing spaces), unwrapped.
QTextOption DocumentOption() {
    // The option is returned by value, so it outlives the temporary document it is taken from.
    QTextOption option = QTextDocument().defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    return option;
}

QString WithShortcut(const QString &text, QKeySequence::StandardKey key) {
    // A menu shows what follows a tab in its shortcut column, as in "&Copy\tCtrl+C". The key is
    // only displayed this way, not bound; without a key for the action the text stays as it is.
    const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
    return shortcut.isEmpty() ? text : text + QLatin1Char('\t') + shortcut;
}

} // namespace

// ---- The pane ----

TMessagePane::TMessagePane(QWidget *parent)
    : QAbstractScrollArea(parent), FOption(DocumentOption()), FFlushTimer(new QTimer(this)) {
    // Qt keeps each factory once, however often it is installed.
    QAccessible::installFactory(MessagePaneAccessible);
    viewport()->setCursor(Qt::IBeamCursor);
    // One shot for each batch: the first line after a flush starts the timer, and Flush hands over
    // everything that has gathered by then.
    FFlushTimer->setSingleShot(true);
    FFlushTimer->setInterval(FlushInterval);
    connect(FFlushTimer, &QTimer::timeout, this, &TMessagePane::Flush);
    AdjustScrollBars();
}

TMessagePane::~TMessagePane() = default;

// What each added line costs besides its characters, whichever way it came: the oldest line
// goes past MaxLines, the longest line waiting for the view is remembered, and the hand-over is
// due within FlushInterval.
inline void TMessagePane::Added(qsizetype size) {
    // Each call follows one appended line, so dropping one is enough to hold the count at
    // MaxLines.
    if (FLines.End() - FLines.First() > MaxLines) {
        FLines.DropOldest();
    }
    // Only the number of the longest line is kept, so that adding a line costs no text layout;
    // Flush measures it. Among lines of equal length the first stays.
    if (size > FLongestSize) {
        FLongestSize = size;
        FLongest = FLines.End() - 1;
    }
    // A running timer is not started again: a steady stream of lines would otherwise keep putting
    // the flush off.
    if (!FFlushTimer->isActive()) {
        FFlushTimer->start();
    }
}

// Only stores the line. The shown range, the scroll bars and the selection stay as they are until
// Flush.
void TMessagePane::Add(const char *line) {
    Added(FLines.Append(line));
}

void TMessagePane::Add(const QString &line) {
    Added(FLines.Append(QStringView(line)));
}

void TMessagePane::Clear() {
    FFlushTimer->stop();
    // Both are read before the lines and the shown range are reset, since the accessibility event
    // at the end needs the old state.
    const bool had = ShownCount() > 0;
    const int removed = FShownLength;
    FLines.Clear();
    FShownFirst = FShownEnd = 0;
    FShownLength = 0;
    FLongestSize = -1;
    FWidest = 0;
    // Line numbers start again at 0 after a clear, so an old place would point into unrelated new
    // text.
    FAnchor = FCursor = TPlace{};
    FSelecting = false;
    AdjustScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    if (had && QAccessible::isActive()) {
        // The removed characters are no longer held; blanks of the same number stand in for them,
        // which keeps the length right for the listener.
        QAccessibleTextRemoveEvent event(this, 0, QString(removed, QLatin1Char(' ')));
        QAccessible::updateAccessibility(&event);
    }
}

// Counts the lines held, including those that Flush has not shown yet; ShownCount counts the
// visible side.
std::size_t TMessagePane::LineCount() const {
    return FLines.End() - FLines.First();
}

// The index counts from the oldest line held, so the same index means a later line once the oldest
// is dropped. An index past the end gives a null string.
QString TMessagePane::Line(std::size_t index) const {
    return index < LineCount() ? FLines.At(FLines.First() + index).toString() : QString();
}

QStringList TMessagePane::Lines() const {
    QStringList lines;
    lines.reserve(qsizetype(LineCount()));
    for (std::size_t number = FLines.First(); number < FLines.End(); ++number) {
        lines.append(FLines.At(number).toString());
    }
    return lines;
}

// Moves the shown range up to what FLines holds now. The old range, scroll position and length are
// read first, because the amounts dropped, kept and added come from comparing old with new.
void TMessagePane::Flush() {
    FFlushTimer->stop();
    const std::size_t first = FLines.First();
    const std::size_t end = FLines.End();
    if (first == FShownFirst && end == FShownEnd) {
        return;
    }
    QScrollBar *bar = verticalScrollBar();
    // Has to be asked before AdjustScrollBars changes the maximum, or a view that followed the
    // newest line would seem to have been scrolled back.
    const bool atNewest = AtNewest();
    const int value = bar->value();
    const std::size_t dropped = first - FShownFirst;
    // The lines shown before that are still held, and the characters they make up.
    const std::size_t kept = FShownEnd > first ? FShownEnd - first : 0;
    // Distance counts a line break after each line, but the shown text has none after its last,
    // hence the - 1. If "ab" and "cde" were shown (6 characters) and "ab" was dropped, 3 are kept
    // and 3 removed: "ab" and its break.
    const int keptLength = kept > 0 ? int(FLines.Distance(first, FShownEnd)) - 1 : 0;
    const int removed = FShownLength - keptLength;
    const std::size_t added = end - std::max(FShownEnd, first);
    // The remembered line may itself have been dropped since. Most characters need not mean most
    // pixels either; paintEvent corrects the width when it draws a wider line.
    if (FLongestSize >= 0 && FLongest >= first) {
        QTextLayout layout;
        LayOut(layout, FLongest);
        FWidest = std::max(FWidest, layout.lineAt(0).naturalTextWidth() + 2 * Margin);
    }
    FLongestSize = -1;
    FShownFirst = first;
    FShownEnd = end;
    // INT_MAX is clamped to the end of the last shown line, so this is the length of the whole
    // shown text. It needs the new range set just above.
    FShownLength = OffsetOf(PlaceOf(INT_MAX));
    // The ends of the selection may lie in dropped lines; they move to the start of the oldest
    // line left.
    FAnchor = Clamped(FAnchor);
    FCursor = Clamped(FCursor);
    AdjustScrollBars();
    if (atNewest) {
        bar->setValue(bar->maximum());
    } else {
        // The user reads older lines: they stay in place as the oldest are dropped.
        bar->setValue(int(std::max<std::ptrdiff_t>(0, value - std::ptrdiff_t(dropped))));
    }
    viewport()->update();
    // Screen readers are told what a document would tell them: the characters of the
    // dropped lines went, those of the new lines came.
    if (QAccessible::isActive()) {
        if (removed > 0) {
            QAccessibleTextRemoveEvent event(this, 0, QString(removed, QLatin1Char(' ')));
            QAccessible::updateAccessibility(&event);
        }
        if (added > 0) {
            const TPlace from{end - added, 0};
            // If older lines are kept, the new text begins with the break that now follows the
            // line that was last. Without kept lines there is nothing to break from.
            const QString text = (kept > 0 ? QStringLiteral("\n") : QString()) +
                                 Text(from, {end - 1, int(FLines.At(end - 1).size())});
            QAccessibleTextInsertEvent event(this, keptLength, text);
            QAccessible::updateAccessibility(&event);
        }
    }
}

std::size_t TMessagePane::ShownCount() const {
    const std::size_t first = std::max(FShownFirst, FLines.First());
    return FShownEnd > first ? FShownEnd - first : 0;
}

QString TMessagePane::ShownText() const {
    if (ShownCount() == 0) {
        return {};
    }
    return Text(PlaceOf(0), PlaceOf(INT_MAX));
}

std::size_t TMessagePane::FirstVisibleLine() const {
    // Until the next flush the top line may be one that was already dropped; the index is then 0.
    return std::max(TopLine(), FLines.First()) - FLines.First();
}

QRectF TMessagePane::LineRect(std::size_t index) const {
    const std::size_t number = FLines.First() + index;
    QTextLayout layout;
    LayOut(layout, number);
    const int height = LineHeight();
    // Subtracted as floating point, since a line above the top gives a negative distance that an
    // unsigned type cannot hold.
    const qreal y = TopY() + (qreal(number) - qreal(TopLine())) * height;
    return QRectF(-horizontalScrollBar()->value(), y,
                  layout.lineAt(0).naturalTextWidth() + 2 * Margin, height);
}

// ---- Geometry ----

int TMessagePane::LineHeight() const {
    // 0 stands for "not measured"; a change of font sets it back to that.
    if (FLineHeight == 0) {
        // The height a plain text edit gives each line of its document: the text line's, with
        // the leading.
        QTextLayout layout(QString(), font());
        layout.setTextOption(FOption);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLeadingIncluded(true);
        // So wide that the line is not broken. The settings match those in LayOut, so the height
        // measured here is the height of the lines drawn.
        line.setLineWidth(qreal(INT_MAX) - 2 * Margin);
        layout.endLayout();
        // At least 1, because AdjustScrollBars and PlaceAt divide by it.
        FLineHeight = std::max(1, int(line.height()));
    }
    return FLineHeight;
}

// Whether a line box fits in ROOM pixels. Loading a font's face takes milliseconds (a Type 1
// face is parsed whole), and until a line comes the pane draws no text, so while it is empty
// and no height is measured the answer is put off: a hidden pane's is provisional (when it is
// shown, the scroll area lays its viewport out and the pane is asked again, visible, at its size
// then), and a room of three times the font's size fits: no font's line box is that tall.
bool TMessagePane::FitsOneLine(int room) const {
    if (FLineHeight == 0 && ShownCount() == 0) {
        if (!isVisible()) {
            return true;
        }
        // A font set in points has no pixel size and is converted: 10 points at 96 dpi are about
        // 13.3 pixels, so a room of 40 is enough without measuring.
        const qreal pixels = font().pixelSize() > 0 ? qreal(font().pixelSize())
                                                    : font().pointSizeF() * logicalDpiY() / 72.0;
        if (room >= 3 * pixels) {
            return true;
        }
    }
    return room >= LineHeight();
}

void TMessagePane::LayOut(QTextLayout &layout, std::size_t number) const {
    // A number that is no longer held is laid out as empty text. That still creates one line, so
    // callers can use lineAt(0) without a check.
    layout.setText(number >= FLines.First() && number < FLines.End() ? FLines.At(number).toString()
                                                                     : QString());
    layout.setFont(font());
    layout.setTextOption(FOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(qreal(INT_MAX) - 2 * Margin);
    // The text starts Margin to the right. naturalTextWidth() leaves that out, which is why
    // callers add 2 * Margin for the full width.
    line.setPosition(QPointF(Margin, 0));
    layout.endLayout();
}

// The scroll range of a plain text edit that shows whole lines: from the first line at the
// top to as many of the last lines as fit, with the margin above the first and below the
// last.
void TMessagePane::AdjustScrollBars() {
    const int lines = int(std::max<std::size_t>(1, ShownCount()));
    const int room = viewport()->height() - 2 * Margin - 1;
    int fit = 0;
    if (FitsOneLine(room)) {
        // An empty pane does not ask for the line height here, so the font need not be loaded for
        // it.
        fit = ShownCount() == 0 ? 1 : std::min(lines, room / LineHeight());
    }
    QScrollBar *vertical = verticalScrollBar();
    // The vertical bar counts lines, the horizontal one pixels. With 100 lines of 20 pixels and a
    // room of 205, 10 fit: the range is 0 to 90 and a page is 10 lines.
    vertical->setRange(0, std::max(0, lines - fit));
    vertical->setPageStep(fit);
    vertical->setSingleStep(1);
    QScrollBar *horizontal = horizontalScrollBar();
    horizontal->setSingleStep(20);
    horizontal->setRange(0, std::max(0, int(FWidest) - viewport()->width()));
    horizontal->setPageStep(viewport()->width());
}

bool TMessagePane::AtNewest() const {
    // Also true when all lines fit, as the value and the maximum are then both 0; a pane that
    // begins to fill up therefore follows its newest line.
    return verticalScrollBar()->value() == verticalScrollBar()->maximum();
}

std::size_t TMessagePane::TopLine() const {
    // The bar counts from FShownFirst, not from the oldest line held, so the result can name a
    // dropped line until Flush brings the two together.
    return FShownFirst + std::size_t(verticalScrollBar()->value());
}

qreal TMessagePane::TopY() const {
    // The margin belongs above the very first line only; once scrolled, the top line starts at the
    // edge.
    return verticalScrollBar()->value() == 0 ? Margin : 0;
}

TMessagePane::TPlace TMessagePane::PlaceAt(QPoint point) const {
    if (ShownCount() == 0) {
        return Clamped({});
    }
    const qreal row = std::floor((point.y() - TopY()) / LineHeight());
    const qreal top = qreal(TopLine());
    const std::size_t first = std::max(FShownFirst, FLines.First());
    const std::size_t number =
        std::size_t(std::clamp(top + row, qreal(first), qreal(FShownEnd - 1)));
    QTextLayout layout;
    LayOut(layout, number);
    // Adding the bar's value turns the viewport's x into the layout's, where the text already
    // starts at Margin.
    const int column = layout.lineAt(0).xToCursor(point.x() + horizontalScrollBar()->value(),
                                                  QTextLine::CursorBetweenCharacters);
    return {number, column};
}

// Brings any place into the shown lines: before them to the start of the first, after them to the
// end of the last, and a column into its line. FLines.At does not check its number, so places kept
// across calls go through here before they are used.
TMessagePane::TPlace TMessagePane::Clamped(TPlace place) const {
    const std::size_t first = std::max(FShownFirst, FLines.First());
    if (FShownEnd <= first) {
        return {first, 0};
    }
    if (place.Line < first) {
        return {first, 0};
    }
    if (place.Line >= FShownEnd) {
        return {FShownEnd - 1, int(FLines.At(FShownEnd - 1).size())};
    }
    return {place.Line, std::clamp(place.Column, 0, int(FLines.At(place.Line).size()))};
}

TMessagePane::TPlace TMessagePane::PlaceOf(int offset) const {
    const std::size_t first = std::max(FShownFirst, FLines.First());
    if (FShownEnd <= first || offset <= 0) {
        return Clamped({first, 0});
    }
    // FLines may already hold lines that are not shown, so the result is held to the last shown
    // one; Clamped then cuts the column to its length.
    const std::size_t number = std::min(FLines.LineAt(first, std::size_t(offset)), FShownEnd - 1);
    const std::size_t start = FLines.Distance(first, number);
    return Clamped({number, int(std::min<std::size_t>(std::size_t(offset) - start, INT_MAX))});
}

int TMessagePane::OffsetOf(TPlace place) const {
    const std::size_t first = std::max(FShownFirst, FLines.First());
    place = Clamped(place);
    if (FShownEnd <= first) {
        return 0;
    }
    return int(FLines.Distance(first, place.Line)) + place.Column;
}

QString TMessagePane::Text(TPlace from, TPlace to) const {
    from = Clamped(from);
    to = Clamped(to);
    // Checked after clamping, since two different places in dropped lines become the same one.
    if (ShownCount() == 0 || !(from < to)) {
        return {};
    }
    QString text;
    text.reserve(qsizetype(FLines.Distance(from.Line, to.Line)) + to.Column);
    for (std::size_t number = from.Line; number <= to.Line; ++number) {
        const QStringView line = FLines.At(number);
        const int begin = number == from.Line ? from.Column : 0;
        const int stop = number == to.Line ? to.Column : int(line.size());
        text.append(line.mid(begin, stop - begin));
        // Breaks stand between lines only; a selection that takes in a line's break ends at column
        // 0 of the next line.
        if (number != to.Line) {
            text.append(QLatin1Char('\n'));
        }
    }
    return text;
}

void TMessagePane::ScrollToLine(std::size_t number) {
    QScrollBar *bar = verticalScrollBar();
    // A line before the shown range gives 0 instead of wrapping around.
    const int index = int(number - std::min(number, FShownFirst));
    if (index < bar->value()) {
        bar->setValue(index);
    } else if (index >= bar->value() + bar->pageStep()) {
        // Scrolls just far enough to make the line the last on the page: with pages of 10, line
        // index 25 gives 25 - 9 = 16, showing 16 to 25. The bound covers a page step of 0.
        bar->setValue(index - std::max(0, bar->pageStep() - 1));
    }
}

// ---- Events ----

bool TMessagePane::event(QEvent *event) {
    // Accepting the override makes Qt send the key to this pane as a key press, where
    // keyPressEvent handles it, instead of triggering a window shortcut on the same key.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TMessagePane::paintEvent(QPaintEvent *event) {
    QPainter painter(viewport());
    QRect area = event->rect();
    const int x = -horizontalScrollBar()->value();
    // As a plain text edit: nothing is drawn right of the widest line's box.
    const qreal right = x + std::max(qreal(viewport()->width()), FWidest) - Margin + 1;
    area.setRight(std::min(area.right(), int(right)));
    painter.setClipRect(area);
    painter.setPen(palette().text().color());

    // Clamped afresh, because lines may have been dropped since the last flush adjusted the stored
    // places.
    const TPlace anchor = Clamped(FAnchor);
    const TPlace cursor = Clamped(FCursor);
    const bool selected = anchor != cursor && ShownCount() > 0;
    const std::size_t first = std::max(FShownFirst, FLines.First());
    // The selection in characters from the start of the first shown line.
    const std::ptrdiff_t selectionStart = selected ? OffsetOf(std::min(anchor, cursor)) : 0;
    const std::ptrdiff_t selectionEnd = selected ? OffsetOf(std::max(anchor, cursor)) : 0;
    QTextCharFormat selection;
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    selection.setBackground(palette().brush(group, QPalette::Highlight));
    selection.setForeground(palette().brush(group, QPalette::HighlightedText));

    bool widened = false;
    const int lineHeight = LineHeight();
    QPointF offset(x, TopY());
    // Starts at the top line even if that was dropped already: dropped lines are skipped but keep
    // their row, so the lines below do not jump before Flush moves the scroll bar.
    for (std::size_t number = TopLine(); number < FShownEnd && offset.y() <= viewport()->height();
         ++number, offset.ry() += lineHeight) {
        if (number < first || offset.y() + lineHeight < area.top() || offset.y() > area.bottom()) {
            continue;
        }
        QTextLayout layout;
        LayOut(layout, number);
        QList<QTextLayout::FormatRange> ranges;
        if (selected) {
            const std::ptrdiff_t position = std::ptrdiff_t(FLines.Distance(first, number));
            // The line break counts as a character of the line, so a selection that runs on into
            // the next line covers it too.
            const std::ptrdiff_t length = layout.text().size() + 1;
            const std::ptrdiff_t start = selectionStart - position;
            const std::ptrdiff_t end = selectionEnd - position;
            // A selection that ends at column 0 of this line has end 0 and does not touch it.
            if (start < length && end > 0 && end > start) {
                QTextLayout::FormatRange range;
                // Cut to one position beyond the line on either side, which keeps the numbers
                // small however long the selection is. For "abc" inside a larger selection, length
                // is 4, start -1 and end 5, so the range is 6 long.
                range.start = int(std::max<std::ptrdiff_t>(start, -1));
                range.length = int(std::min<std::ptrdiff_t>(end, length + 1) - range.start);
                range.format = selection;
                ranges.append(range);
            }
        }
        layout.draw(&painter, offset, ranges, area);
        const qreal width = layout.lineAt(0).naturalTextWidth() + 2 * Margin;
        if (width > FWidest) {
            FWidest = width;
            widened = true;
        }
    }
    if (widened) {
        // Put off to the event loop, because a new scroll range can move the view and ask for
        // another repaint in the middle of this one. With `this` as context the call is dropped if
        // the pane goes first.
        QTimer::singleShot(0, this, [this] { AdjustScrollBars(); });
    }
}

void TMessagePane::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    // Read before the range changes: a lower pane fits fewer lines, so the maximum grows and the
    // old value would no longer show the newest line.
    const bool atNewest = AtNewest();
    AdjustScrollBars();
    if (atNewest) {
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    }
}

void TMessagePane::changeEvent(QEvent *event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        FLineHeight = 0;
        // The widths follow the font: measured again from the line of most characters.
        FWidest = 0;
        // FShownEnd is not a shown line and so marks "none found"; the width then stays 0.
        std::size_t longest = FShownEnd;
        qsizetype most = -1;
        for (std::size_t number = std::max(FShownFirst, FLines.First()); number < FShownEnd;
             ++number) {
            if (FLines.At(number).size() > most) {
                most = FLines.At(number).size();
                longest = number;
            }
        }
        if (longest < FShownEnd) {
            QTextLayout layout;
            LayOut(layout, longest);
            FWidest = layout.lineAt(0).naturalTextWidth() + 2 * Margin;
        }
        AdjustScrollBars();
        viewport()->update();
    } else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        viewport()->update();
    }
}

void TMessagePane::scrollContentsBy(int /*dx*/, int /*dy*/) {
    // The whole view is painted again: the step away from the top also takes the margin with it,
    // so lines do not move by one fixed distance.
    viewport()->update();
}

void TMessagePane::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Copy)) {
        Copy();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
        event->accept();
        return;
    }
    QScrollBar *bar = verticalScrollBar();
    // A read-only plain text edit pages with the space bar and goes to either end with Home
    // and End; the arrow and page keys scroll as in any scroll area.
    if (event->key() == Qt::Key_Space) {
        bar->triggerAction(event->modifiers() & Qt::ShiftModifier
                               ? QAbstractSlider::SliderPageStepSub
                               : QAbstractSlider::SliderPageStepAdd);
        event->accept();
        return;
    }
    // With a modifier held, Home and End are left to the base class.
    if (event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Home || event->key() == Qt::Key_End)) {
        bar->triggerAction(event->key() == Qt::Key_Home ? QAbstractSlider::SliderToMinimum
                                                        : QAbstractSlider::SliderToMaximum);
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TMessagePane::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || ShownCount() == 0) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    const TPlace place = PlaceAt(point);
    // Qt reports no triple click; it is a press soon after a double click and close to it.
    const bool triple =
        FDoubleClickTime >= 0 &&
        QDateTime::currentMSecsSinceEpoch() - FDoubleClickTime <
            QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
        (point - FDoubleClickPoint).manhattanLength() < QApplication::startDragDistance();
    // Used up by this press, so a fourth click counts as a plain one.
    FDoubleClickTime = -1;
    FSelecting = true;
    if (triple) {
        // A line, with its line break where another follows.
        FUnit = TUnit::Line;
        // The unit ends at column 0 of the next line to include the line break; the last shown
        // line has none and ends at its own length.
        FUnitStart = {place.Line, 0};
        FUnitEnd = place.Line + 1 < FShownEnd
                       ? TPlace{place.Line + 1, 0}
                       : TPlace{place.Line, int(FLines.At(place.Line).size())};
        Select(FUnitStart, FUnitEnd);
    } else if (event->modifiers() & Qt::ShiftModifier) {
        FUnit = TUnit::Character;
        // Shift keeps the old anchor, so the selection grows or shrinks to the clicked place.
        Select(FAnchor, place);
    } else {
        FUnit = TUnit::Character;
        // Both ends in one place: an empty selection, which clears the old one and gives the drag
        // its start.
        Select(place, place);
    }
    event->accept();
}

void TMessagePane::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || ShownCount() == 0) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    const TPlace place = PlaceAt(point);
    FUnit = TUnit::Word;
    // Qt sends this event instead of a second press, so the selection and a possible drag by words
    // have to begin here.
    std::tie(FUnitStart, FUnitEnd) = WordAt(place);
    Select(FUnitStart, FUnitEnd);
    FSelecting = true;
    // Point and time are kept for mousePressEvent, which tests the next press for a triple click.
    FDoubleClickPoint = point;
    FDoubleClickTime = QDateTime::currentMSecsSinceEpoch();
    event->accept();
}

void TMessagePane::mouseMoveEvent(QMouseEvent *event) {
    if (!FSelecting || !(event->buttons() & Qt::LeftButton)) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    // Kept for timerEvent, which has no pointer position of its own.
    FDragPoint = event->position().toPoint();
    ExtendTo(PlaceAt(FDragPoint));
    const bool outside = !viewport()->rect().contains(FDragPoint);
    // A pointer resting outside the view sends no move events, so a timer goes on scrolling every
    // 50 ms. The test for 0 keeps further moves outside from starting a second timer.
    if (outside && FAutoScroll == 0) {
        FAutoScroll = startTimer(50);
    } else if (!outside && FAutoScroll != 0) {
        killTimer(FAutoScroll);
        FAutoScroll = 0;
    }
    event->accept();
}

void TMessagePane::timerEvent(QTimerEvent *event) {
    if (event->timerId() != FAutoScroll) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    // A selection dragged past the view scrolls it towards the pointer.
    const QRect area = viewport()->rect();
    if (FDragPoint.y() < area.top()) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    } else if (FDragPoint.y() > area.bottom()) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    }
    if (FDragPoint.x() < area.left()) {
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    } else if (FDragPoint.x() > area.right()) {
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    }
    // After the scroll the same point lies over other text, so the selection is extended again
    // without the mouse having moved.
    ExtendTo(PlaceAt(FDragPoint));
}

void TMessagePane::mouseReleaseEvent(QMouseEvent *event) {
    // Stopped before the button is looked at, so the release of any button ends the scrolling; a
    // later move outside the view with the left button held starts it again.
    if (FAutoScroll != 0) {
        killTimer(FAutoScroll);
        FAutoScroll = 0;
    }
    if (event->button() != Qt::LeftButton || !FSelecting) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    FSelecting = false;
    SetClipboardSelection();
    event->accept();
}

void TMessagePane::contextMenuEvent(QContextMenuEvent *event) {
    // The menu of a read-only plain text edit, in its words (and their translations).
    auto *menu = new QMenu(this);
    // popup() returns while the menu is still open, so the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *copy =
        menu->addAction(WithShortcut(QCoreApplication::translate("QWidgetTextControl", "&Copy"),
                                     QKeySequence::Copy),
                        this, &TMessagePane::Copy);
    copy->setObjectName(QStringLiteral("edit-copy"));
    copy->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy")));
    // Equal ends mean that nothing is selected.
    copy->setEnabled(FAnchor != FCursor);
    menu->addSeparator();
    QAction *all = menu->addAction(
        WithShortcut(QCoreApplication::translate("QWidgetTextControl", "Select All"),
                     QKeySequence::SelectAll),
        this, &TMessagePane::SelectAll);
    all->setObjectName(QStringLiteral("select-all"));
    all->setIcon(QIcon::fromTheme(QStringLiteral("edit-select-all")));
    all->setEnabled(ShownCount() > 0);
    menu->popup(event->globalPos());
}

void TMessagePane::focusInEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusInEvent(event);
    // paintEvent colours the selection by focus; without a selection nothing looks different and
    // no repaint is needed.
    if (FAnchor != FCursor) {
        viewport()->update();
    }
}

void TMessagePane::focusOutEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusOutEvent(event);
    // The selection changes to its inactive colours.
    if (FAnchor != FCursor) {
        viewport()->update();
    }
}
