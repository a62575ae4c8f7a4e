// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "MessagePane.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <tuple>

// ---- The lines ----

TMessageLines::TBlock &TMessageLines::Last() {
    // A block takes BlockLines lines and then stays as it is, so a line's block and its place in
    // it follow from its number by division and remainder. The block returned here always has room
    // for one more line.
    if (FBlocks.empty() || FBlocks.back().Ends.size() == BlockLines) {
        TBlock block;
        // Characters appended before this block since the store was last cleared, line breaks
        // included. Dropping old lines leaves it alone, so it stays comparable between blocks.
        block.Before = FTotal;
        if (FBlocks.empty()) {
            // With no block left, numbering goes on from the next line to come, which makes that
            // line the first of the new block.
            FBase = FEnd;
        } else {
            TBlock &full = FBlocks.back();
            // Nothing more is appended to a full block, so its spare room can go back.
            full.Text.shrink_to_fit();
            // Lines of a run are much alike: the next block will hold about as much.
            block.Text.reserve(full.Text.size() + full.Text.size() / 16);
        }
        block.Ends.reserve(BlockLines);
        FBlocks.push_back(std::move(block));
    }
    return FBlocks.back();
}

// Text holds the lines end to end without line breaks, and Ends holds where each one stops. After
// "ab", "c" and an empty line, Ends is 2, 3, 3, while FTotal is 6 because it counts one break for
// each line.
void TMessageLines::Append(QStringView line) {
    TBlock &block = Last();
    block.Text.insert(block.Text.end(), line.utf16(), line.utf16() + line.size());
    block.Ends.push_back(std::uint32_t(block.Text.size()));
    FTotal += std::uint64_t(line.size()) + 1;
    ++FEnd;
}

// Takes UTF-8. Plain ASCII, where each byte is one UTF-16 unit, is widened straight into the block
// without a temporary string.
void TMessageLines::Append(const char *line) {
    const std::size_t size = std::strlen(line);
    TBlock &block = Last();
    const std::size_t at = block.Text.size();
    block.Text.resize(at + size);
    char16_t *out = block.Text.data() + at;
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c >= 0x80) {
            // The first byte outside ASCII undoes the partial copy, and the whole line goes
            // through the decoder instead. Ends and the counters are not yet touched at this
            // point, so the other Append finds the block as it was and counts the line once.
            block.Text.resize(at);
            Append(QString::fromUtf8(line, qsizetype(size)));
            return;
        }
        out[i] = char16_t(c);
    }
    block.Ends.push_back(std::uint32_t(block.Text.size()));
    FTotal += size + 1;
    ++FEnd;
}

// Moves the number of the oldest held line and leaves the text where it is. Memory is freed a
// block at a time, once every line of the front block has been dropped, so a drop costs little. An
// empty store is left unchanged.
void TMessageLines::DropOldest() {
    if (FFirst == FEnd) {
        return;
    }
    ++FFirst;
    if (FFirst - FBase == BlockLines) {
        FBlocks.pop_front();
        FBase += BlockLines;
    }
}

void TMessageLines::Clear() {
    FBlocks.clear();
    FTotal = 0;
    // Numbers start again from zero, so a line number kept from before no longer names the same
    // line.
    FBase = FFirst = FEnd = 0;
}

// The number must be that of a held line: it is used as an index without a check.
const TMessageLines::TBlock &TMessageLines::BlockOf(std::size_t number) const {
    return FBlocks[(number - FBase) / BlockLines];
}

// The view points into the block's own storage and copies nothing. It is good only until the store
// next changes, since an append may move the text and a drop may free it.
QStringView TMessageLines::At(std::size_t number) const {
    const TBlock &block = BlockOf(number);
    const std::size_t i = (number - FBase) % BlockLines;
    const std::uint32_t start = i == 0 ? 0 : block.Ends[i - 1];
    return {block.Text.data() + start, qsizetype(block.Ends[i] - start)};
}

// The position of a line's first character, counted with line breaks from the last clearing. Ends
// leaves the breaks out, so the i breaks before line i are added: with Ends 2, 3, 3 the third line
// starts at 3 + 2 = 5.
std::uint64_t TMessageLines::Start(std::size_t number) const {
    // One past the newest line is a valid argument, but there may be no block for it, so the total
    // answers instead.
    if (number == FEnd) {
        return FTotal;
    }
    const TBlock &block = BlockOf(number);
    const std::size_t i = (number - FBase) % BlockLines;
    return block.Before + (i == 0 ? 0 : block.Ends[i - 1]) + i;
}

// Characters from the start of one line to the start of another, a break after each line between
// included. Equal numbers give 0 without a look at the blocks, so this also holds when there is no
// such line.
std::size_t TMessageLines::Distance(std::size_t from, std::size_t to) const {
    return from == to ? 0 : std::size_t(Start(to) - Start(from));
}

// Finds the line holding the character OFFSET places after the start of line FROM, by one binary
// search over the blocks and one within the block. The position of a line break belongs to the
// line it ends. An empty store gives FEnd, which names no line.
std::size_t TMessageLines::LineAt(std::size_t from, std::size_t offset) const {
    if (FFirst == FEnd) {
        return FEnd;
    }
    const std::uint64_t target = Start(from) + offset;
    // The last block that begins at or before the character.
    auto block = std::upper_bound(FBlocks.begin(), FBlocks.end(), target,
                                  [](std::uint64_t t, const TBlock &b) { return t < b.Before; });
    if (block != FBlocks.begin()) {
        --block;
    }
    const std::uint64_t within = target - block->Before;
    // Line i of the block ends with its line break at Ends[i] + i.
    std::size_t i = 0;
    std::size_t count = block->Ends.size();
    while (count > 0) {
        const std::size_t half = count / 2;
        if (block->Ends[i + half] + (i + half) < within) {
            i += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    const std::size_t number =
        FBase + std::size_t(block - FBlocks.begin()) * BlockLines + std::min(i, BlockLines - 1);
    // An offset past the last character ends up at the newest line.
    return std::clamp(number, std::max(from, FFirst), FEnd - 1);
}

// ---- What screen readers see ----

// The pane to assistive technology: an editable-text element (read-only, many lines) with
// the text interface over the shown lines, as a plain text edit offers its document.
class TMessagePaneAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TMessagePaneAccessible(TMessagePane *pane)
        : QAccessibleWidget(pane, QAccessible::EditableText) {}

    // The cast holds because the constructor takes nothing but a TMessagePane.
    TMessagePane *Pane() const { return static_cast<TMessagePane *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            // The text interface is the second base class, so its address differs from that of the
            // object. The cast has to come before the pointer turns into void, or the caller would
            // use the wrong address.
            return static_cast<QAccessibleTextInterface *>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Value) {
            return Pane()->ShownText();
        }
        return QAccessibleWidget::text(which);
    }

    void selection(int index, int *start, int *end) const override {
        *start = *end = 0;
        // Both ends are offsets into the shown text, and the cursor may lie before the anchor. The
        // interface wants them in order, and equal values mean that nothing is selected.
        const int anchor = Pane()->AnchorPosition();
        const int cursor = Pane()->CursorPosition();
        if (index == 0 && anchor != cursor) {
            *start = std::min(anchor, cursor);
            *end = std::max(anchor, cursor);
        }
    }
    int selectionCount() const override {
        return Pane()->AnchorPosition() != Pane()->CursorPosition() ? 1 : 0;
    }
    // The pane has a single selection, so adding one replaces the one before.
    void addSelection(int start, int end) override { Pane()->SetSelection(start, end); }
    void removeSelection(int index) override {
        if (index == 0) {
            // Collapses the selection onto the cursor, which stays where it is.
            Pane()->SetSelection(Pane()->CursorPosition(), Pane()->CursorPosition());
        }
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) {
            Pane()->SetSelection(start, end);
        }
    }
    int cursorPosition() const override { return Pane()->CursorPosition(); }
    void setCursorPosition(int position) override { Pane()->SetSelection(position, position); }

    QString text(int start, int end) const override {
        const TMessagePane *pane = Pane();
        if (start < 0 || end <= start) {
            return {};
        }
        // The end is exclusive, and offsets past the text are clamped to its end by PlaceOf.
        return pane->Text(pane->PlaceOf(start), pane->PlaceOf(end));
    }
    int characterCount() const override {
        const TMessagePane *pane = Pane();
        // PlaceOf clamps the largest offset to the end of the last shown line, and the offset of
        // that place is the length. There is a break between lines but none after the last.
        return pane->OffsetOf(pane->PlaceOf(INT_MAX));
    }

    // The box of one character in screen coordinates. At the end of a line there is no next
    // character to measure to, so the box is given the width of an average one.
    QRect characterRect(int offset) const override {
        const TMessagePane *pane = Pane();
        if (pane->ShownCount() == 0) {
            return {};
        }
        const TMessagePane::TPlace place = pane->PlaceOf(offset);
        QTextLayout layout;
        pane->LayOut(layout, place.Line);
        const QTextLine line = layout.lineAt(0);
        // LineRect counts from the oldest held line, whereas a place carries the line's lasting
        // number.
        const QRectF box = pane->LineRect(place.Line - pane->FLines.First());
        const qreal x = line.cursorToX(place.Column);
        const qreal next = place.Column < layout.text().size()
                               ? line.cursorToX(place.Column + 1)
                               : x + QFontMetricsF(pane->font()).averageCharWidth();
        const QRect rect =
            QRectF(box.left() + x, box.top(), next - x, box.height()).toAlignedRect();
        return QRect(pane->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint &point) const override {
        const TMessagePane *pane = Pane();
        const QPoint local = pane->viewport()->mapFromGlobal(point);
        // A point outside the view, or a pane without lines, has no character under it. PlaceAt
        // would clamp such a point to the nearest text, so it is sorted out first.
        if (!pane->viewport()->rect().contains(local) || pane->ShownCount() == 0) {
            return -1;
        }
        return pane->OffsetOf(pane->PlaceAt(local));
    }
    void scrollToSubstring(int start, int /*end*/) override {
        // Brings the line of the first character into view. A substring running over several lines
        // may still reach below it.
        Pane()->ScrollToLine(Pane()->PlaceOf(start).Line);
    }
    QString attributes(int offset, int *start, int *end) const override {
        // One run of the pane's font, the whole text long: no attributes of its own.
        *start = 0;
        *end = std::max(offset, characterCount());
        return {};
    }
};

namespace {

QAccessibleInterface *PaneAccessible(const QString &key, QObject *object) {
    // Qt passes the class name as the key. A null answer leaves the object to other factories.
    if (key == QLatin1String("TMessagePane") && object->isWidgetType()) {
        return new TMessagePaneAccessible(static_cast<TMessagePane *>(object));
    }
    return nullptr;
}

// What a plain text edit's document lays its blocks out with: the document's own text
// option (its tab stops and trailing spaces), unwrapped.
QTextOption DocumentOption() {
    // The option is a copy, so the temporary document may go at the end of the statement.
    QTextOption option = QTextDocument().defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    return option;
}

QString WithShortcut(const QString &text, QKeySequence::StandardKey key) {
    const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
    // A menu shows what follows the tab in its shortcut column. This only displays the keys; the
    // pane acts on them in keyPressEvent.
    return shortcut.isEmpty() ? text : text + QLatin1Char('\t') + shortcut;
}

} // namespace

// ---- The pane ----

TMessagePane::TMessagePane(QWidget *parent)
    : QAbstractScrollArea(parent), FOption(DocumentOption()), FFlushTimer(new QTimer(this)) {
    // Qt keeps each factory once, however often it is installed.
    QAccessible::installFactory(PaneAccessible);
    viewport()->setCursor(Qt::IBeamCursor);
    // Lines that arrive within one interval are shown together by a single Flush.
    FFlushTimer->setSingleShot(true);
    FFlushTimer->setInterval(FlushInterval);
    connect(FFlushTimer, &QTimer::timeout, this, &TMessagePane::Flush);
    AdjustScrollBars();
}

TMessagePane::~TMessagePane() = default;

// Stores the line at once but leaves showing it to Flush. A drop also takes effect at once, so
// until the next Flush the shown range may begin with lines no longer held. That is why the
// methods below start from the later of FShownFirst and FLines.First().
void TMessagePane::Add(const char *line) {
    FLines.Append(line);
    if (FLines.End() - FLines.First() > MaxLines) {
        FLines.DropOldest();
    }
    // Read back from the store, because the length in UTF-16 units can differ from the number of
    // bytes passed in.
    const qsizetype size = FLines.At(FLines.End() - 1).size();
    // Remembers the line of most characters since the last Flush, so that Flush lays out one line
    // for its width, not each new one.
    if (size > FLongestSize) {
        FLongestSize = size;
        FLongest = FLines.End() - 1;
    }
    // A running timer is not started again: a steady stream of lines would otherwise keep putting
    // off the Flush.
    if (!FFlushTimer->isActive()) {
        FFlushTimer->start();
    }
}

void TMessagePane::Add(const QString &line) {
    FLines.Append(QStringView(line));
    if (FLines.End() - FLines.First() > MaxLines) {
        FLines.DropOldest();
    }
    if (line.size() > FLongestSize) {
        FLongestSize = line.size();
        FLongest = FLines.End() - 1;
    }
    if (!FFlushTimer->isActive()) {
        FFlushTimer->start();
    }
}

void TMessagePane::Clear() {
    // Lines still waiting are cleared too, so there is nothing left to flush.
    FFlushTimer->stop();
    // Both values are needed for the event at the end and are lost with the resets below.
    const bool had = ShownCount() > 0;
    const int removed = FShownLength;
    FLines.Clear();
    FShownFirst = FShownEnd = 0;
    FShownLength = 0;
    FLongestSize = -1;
    FWidest = 0;
    // Line numbers start from zero again, so the old places would point at unrelated new lines.
    FAnchor = FCursor = TPlace{};
    FSelecting = false;
    AdjustScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    if (had && QAccessible::isActive()) {
        // The removed text is no longer there to quote, so the event carries spaces of the same
        // length.
        QAccessibleTextRemoveEvent event(this, 0, QString(removed, QLatin1Char(' ')));
        QAccessible::updateAccessibility(&event);
    }
}

std::size_t TMessagePane::LineCount() const {
    return FLines.End() - FLines.First();
}

// The index counts from the oldest held line and may reach lines that wait for the next Flush.
// Past the end the result is a null string.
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

// Makes the held lines the shown ones. It first works out what changed against the old range, then
// moves the range, then clamps the selection and sets the scroll bars, which depend on the new
// range, and tells screen readers last.
void TMessagePane::Flush() {
    FFlushTimer->stop();
    const std::size_t first = FLines.First();
    const std::size_t end = FLines.End();
    if (first == FShownFirst && end == FShownEnd) {
        return;
    }
    QScrollBar *bar = verticalScrollBar();
    // The scroll position has to be read before AdjustScrollBars, which changes the range and may
    // move the value with it.
    const bool atNewest = AtNewest();
    const int value = bar->value();
    const std::size_t dropped = first - FShownFirst;
    // The lines shown before that are still held, and the characters they make up.
    const std::size_t kept = FShownEnd > first ? FShownEnd - first : 0;
    // Distance counts a break after each line, but the shown text has none after its last, hence
    // the one less. Going from "a", "b", "c" to "b", "c" keeps 3 of 5 characters and removes 2,
    // the "a" and its break.
    const int keptLength = kept > 0 ? int(FLines.Distance(first, FShownEnd)) - 1 : 0;
    const int removed = FShownLength - keptLength;
    const std::size_t added = end - std::max(FShownEnd, first);
    // The longest new line may itself have been dropped before this Flush; then there is nothing
    // to measure.
    if (FLongestSize >= 0 && FLongest >= first) {
        QTextLayout layout;
        LayOut(layout, FLongest);
        FWidest = std::max(FWidest, layout.lineAt(0).naturalTextWidth() + 2 * Margin);
    }
    // Below any length, so that even an empty line counts as the longest of the next batch.
    FLongestSize = -1;
    FShownFirst = first;
    FShownEnd = end;
    // PlaceOf and OffsetOf work on the shown range, so the length can be taken only after the
    // range is set. The next Flush or Clear uses it to tell how much went.
    FShownLength = OffsetOf(PlaceOf(INT_MAX));
    FAnchor = Clamped(FAnchor);
    FCursor = Clamped(FCursor);
    AdjustScrollBars();
    if (atNewest) {
        // A view at the newest line follows the new ones.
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
            // The kept text ended without a break, so the break before the first added line
            // belongs to the insertion.
            const QString text = (kept > 0 ? QStringLiteral("\n") : QString()) +
                                 Text(from, {end - 1, int(FLines.At(end - 1).size())});
            QAccessibleTextInsertEvent event(this, keptLength, text);
            QAccessible::updateAccessibility(&event);
        }
    }
}

// Counts the shown lines that are still held, which may be fewer than Flush made visible.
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
    // Counted from the oldest held line, not from the shown range. A top line dropped since the
    // last Flush gives 0.
    return std::max(TopLine(), FLines.First()) - FLines.First();
}

QRectF TMessagePane::LineRect(std::size_t index) const {
    const std::size_t number = FLines.First() + index;
    QTextLayout layout;
    LayOut(layout, number);
    const int height = LineHeight();
    const qreal y = TopY() + (qreal(number) - qreal(TopLine())) * height;
    return QRectF(-horizontalScrollBar()->value(), y,
                  layout.lineAt(0).naturalTextWidth() + 2 * Margin, height);
}

// The stored cursor may name a line dropped since the last Flush, so it is clamped on reading.
int TMessagePane::CursorPosition() const {
    return OffsetOf(Clamped(FCursor));
}

int TMessagePane::AnchorPosition() const {
    return OffsetOf(Clamped(FAnchor));
}

void TMessagePane::SetSelection(int anchor, int cursor) {
    Select(PlaceOf(anchor), PlaceOf(cursor));
    ScrollToLine(FCursor.Line);
}

QString TMessagePane::SelectedText() const {
    const TPlace anchor = Clamped(FAnchor);
    const TPlace cursor = Clamped(FCursor);
    // The cursor may come before the anchor, as after a drag upwards; Text wants them in order.
    return Text(std::min(anchor, cursor), std::max(anchor, cursor));
}

void TMessagePane::SelectAll() {
    if (ShownCount() == 0) {
        return;
    }
    Select(PlaceOf(0), PlaceOf(INT_MAX));
}

void TMessagePane::Copy() const {
    // Without a selection the clipboard keeps what it has.
    if (FAnchor != FCursor) {
        QGuiApplication::clipboard()->setText(SelectedText());
    }
}

// ---- Geometry ----

int TMessagePane::LineHeight() const {
    // Zero stands for not measured yet. A change of font sets it back to zero.
    if (FLineHeight == 0) {
        // The height a plain text edit gives each line of its document: the text line's, with
        // the leading.
        QTextLayout layout(QString(), font());
        layout.setTextOption(FOption);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLeadingIncluded(true);
        line.setLineWidth(qreal(INT_MAX) - 2 * Margin);
        layout.endLayout();
        // At least 1, because the scroll range and PlaceAt divide by it.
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
    // Once a height is measured or a line is shown, the exact comparison below is used.
    if (FLineHeight == 0 && ShownCount() == 0) {
        if (!isVisible()) {
            return true;
        }
        // A font set in points has no pixel size, so it is converted at 72 points to the inch: 9
        // points at 96 dots per inch are 12 pixels, and a room of 36 is then enough.
        const qreal pixels = font().pixelSize() > 0 ? qreal(font().pixelSize())
                                                    : font().pointSizeF() * logicalDpiY() / 72.0;
        if (room >= 3 * pixels) {
            return true;
        }
    }
    return room >= LineHeight();
}

// Lays a line out exactly as it is painted, for measuring, hit testing and drawing alike, so that
// the three agree. A number that is not held is laid out as empty text, and there is still one
// text line, so callers can take lineAt(0).
void TMessagePane::LayOut(QTextLayout &layout, std::size_t number) const {
    layout.setText(number >= FLines.First() && number < FLines.End() ? FLines.At(number).toString()
                                                                     : QString());
    layout.setFont(font());
    layout.setTextOption(FOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(qreal(INT_MAX) - 2 * Margin);
    // The left margin is part of the line's position, so x values from cursorToX and those given
    // to xToCursor already include it. The natural width does not, which is why callers add both
    // margins to it.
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
        // The vertical bar counts lines. Ten lines of height 16 in a room of 50 fit three at a
        // time, so the range is 0 to 7, and at 7 the last three are in view. An empty pane takes 1
        // without asking for the line height, which would load the font.
        fit = ShownCount() == 0 ? 1 : std::min(lines, room / LineHeight());
    }
    QScrollBar *vertical = verticalScrollBar();
    vertical->setRange(0, std::max(0, lines - fit));
    vertical->setPageStep(fit);
    vertical->setSingleStep(1);
    QScrollBar *horizontal = horizontalScrollBar();
    horizontal->setSingleStep(20);
    horizontal->setRange(0, std::max(0, int(FWidest) - viewport()->width()));
    horizontal->setPageStep(viewport()->width());
}

bool TMessagePane::AtNewest() const {
    // Also true when everything fits, as both values are then 0, so a pane that starts empty
    // follows its lines from the start.
    return verticalScrollBar()->value() == verticalScrollBar()->maximum();
}

std::size_t TMessagePane::TopLine() const {
    // The bar counts from FShownFirst even where that line has been dropped meanwhile. The view
    // thus stays still until Flush moves the range and the bar together.
    return FShownFirst + std::size_t(verticalScrollBar()->value());
}

qreal TMessagePane::TopY() const {
    // The top margin scrolls away with the first line; further down, the top line touches the edge
    // of the view.
    return verticalScrollBar()->value() == 0 ? Margin : 0;
}

TMessagePane::TPlace TMessagePane::PlaceAt(QPoint point) const {
    if (ShownCount() == 0) {
        return Clamped({});
    }
    // Rounded down, not towards zero: a point 3 pixels above the top line is in row -1, not row 0.
    // A drag above the view thus reaches the line before.
    const qreal row = std::floor((point.y() - TopY()) / LineHeight());
    const qreal top = qreal(TopLine());
    const std::size_t first = std::max(FShownFirst, FLines.First());
    const std::size_t number =
        std::size_t(std::clamp(top + row, qreal(first), qreal(FShownEnd - 1)));
    // The clamp is done on reals, since the row can be negative and line numbers cannot.
    QTextLayout layout;
    LayOut(layout, number);
    const int column = layout.lineAt(0).xToCursor(point.x() + horizontalScrollBar()->value(),
                                                  QTextLine::CursorBetweenCharacters);
    return {number, column};
}

// Brings a place into the text that is both shown and held. A line dropped at the front becomes
// the start of the first, one past the end becomes the end of the last, and a column is cut to its
// line. With no lines the result names no readable line, so callers check for that before using
// its text.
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

// Offsets count from the first line that is shown and held, with one character for each break. In
// "ab", "cd" offset 2 is the end of the first line and offset 3 the start of the second. OffsetOf
// is the reverse.
TMessagePane::TPlace TMessagePane::PlaceOf(int offset) const {
    const std::size_t first = std::max(FShownFirst, FLines.First());
    if (FShownEnd <= first || offset <= 0) {
        return Clamped({first, 0});
    }
    // The store may already hold newer lines that are not shown. An offset reaching into them
    // stays on the last shown line, and Clamped then cuts the column to that line's end.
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

// The text from one place up to but not including the other, with a break between lines. Places in
// the wrong order or equal give an empty string.
QString TMessagePane::Text(TPlace from, TPlace to) const {
    from = Clamped(from);
    to = Clamped(to);
    if (ShownCount() == 0 || !(from < to)) {
        return {};
    }
    QString text;
    // The room is counted from the start of the first line, so it is enough whatever column the
    // text begins at.
    text.reserve(qsizetype(FLines.Distance(from.Line, to.Line)) + to.Column);
    for (std::size_t number = from.Line; number <= to.Line; ++number) {
        const QStringView line = FLines.At(number);
        const int begin = number == from.Line ? from.Column : 0;
        const int stop = number == to.Line ? to.Column : int(line.size());
        text.append(line.mid(begin, stop - begin));
        if (number != to.Line) {
            text.append(QLatin1Char('\n'));
        }
    }
    return text;
}

// Scrolls no further than needed: a line above the view becomes the top one, a line below it the
// last one, and a line already in view moves nothing.
void TMessagePane::ScrollToLine(std::size_t number) {
    QScrollBar *bar = verticalScrollBar();
    // A line before the shown range gives 0 here, where a plain unsigned subtraction would wrap
    // round.
    const int index = int(number - std::min(number, FShownFirst));
    if (index < bar->value()) {
        bar->setValue(index);
    } else if (index >= bar->value() + bar->pageStep()) {
        bar->setValue(index - std::max(0, bar->pageStep() - 1));
    }
}

// ---- Selection ----

void TMessagePane::Select(TPlace anchor, TPlace cursor) {
    anchor = Clamped(anchor);
    cursor = Clamped(cursor);
    // A drag sends many moves within one character; those that change nothing cause no repaint and
    // no event.
    if (anchor == FAnchor && cursor == FCursor) {
        return;
    }
    FAnchor = anchor;
    FCursor = cursor;
    viewport()->update();
    NotifySelection();
}

void TMessagePane::NotifySelection() {
    if (!QAccessible::isActive()) {
        return;
    }
    const int anchor = AnchorPosition();
    const int cursor = CursorPosition();
    QAccessibleTextSelectionEvent event(this, std::min(anchor, cursor), std::max(anchor, cursor));
    // The event takes its range in order, so the cursor is given separately to tell which end
    // moves.
    event.setCursorPosition(cursor);
    QAccessible::updateAccessibility(&event);
}

// Moves the free end of the selection to a place, by the unit the mouse press or double click
// chose.
void TMessagePane::ExtendTo(TPlace place) {
    if (ShownCount() == 0) {
        return;
    }
    place = Clamped(place);
    if (FUnit == TUnit::Character) {
        Select(FAnchor, place);
        return;
    }
    // By words or lines: the unit first selected stays selected, and the selection reaches
    // to the far end of the unit under the pointer.
    TPlace start{place.Line, 0};
    TPlace end{place.Line, int(FLines.At(place.Line).size())};
    if (FUnit == TUnit::Word) {
        std::tie(start, end) = WordAt(place);
    } else if (place.Line + 1 < FShownEnd) {
        // A line is selected up to the start of the next, which takes in its break. The last shown
        // line has none and ends at its last character.
        end = {place.Line + 1, 0};
    }
    if (start < FUnitStart) {
        // The anchor changes sides so that the first unit stays selected. In "one two three" with
        // "two" double-clicked (4 to 7), a drag back to "one" selects from 7 to 0, and a drag on
        // to "three" from 4 to 13.
        Select(FUnitEnd, start);
    } else {
        Select(FUnitStart, std::max(end, FUnitEnd));
    }
}

// The run of letters, digits and underscores at or just before a place; none elsewhere.
std::pair<TMessagePane::TPlace, TMessagePane::TPlace> TMessagePane::WordAt(TPlace place) const {
    const QStringView line = FLines.At(place.Line);
    const auto inWord = [&](int i) {
        return i >= 0 && i < int(line.size()) &&
               (line[i].isLetterOrNumber() || line[i] == QLatin1Char('_'));
    };
    int at = place.Column;
    if (!inWord(at)) {
        // A place just after a word belongs to it: in "foo bar", column 3 is the space, but the
        // letter before it gives "foo", 0 to 3.
        if (!inWord(at - 1)) {
            return {place, place};
        }
        --at;
    }
    int start = at;
    int end = at + 1;
    while (inWord(start - 1)) {
        --start;
    }
    while (inWord(end)) {
        ++end;
    }
    return {{place.Line, start}, {place.Line, end}};
}

void TMessagePane::SetClipboardSelection() const {
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Only some platforms, such as X11, have a clipboard that follows the selection; elsewhere
    // this does nothing.
    if (FAnchor != FCursor && clipboard->supportsSelection()) {
        clipboard->setText(SelectedText(), QClipboard::Selection);
    }
}

// ---- Events ----

bool TMessagePane::event(QEvent *event) {
    // Qt asks the focused widget first whether it wants a key that may also be a shortcut.
    // Accepting makes the key arrive as an ordinary press, so keyPressEvent copies or selects here
    // even if the window has a shortcut on the same keys.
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

    const TPlace anchor = Clamped(FAnchor);
    const TPlace cursor = Clamped(FCursor);
    // The places are clamped first, so a selection whose lines have all been dropped shrinks to
    // nothing and is not drawn.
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
    for (std::size_t number = TopLine(); number < FShownEnd && offset.y() <= viewport()->height();
         ++number, offset.ry() += lineHeight) {
        // Lines dropped since the last Flush are passed over but still take up their height, so
        // the lines below them do not jump.
        if (number < first || offset.y() + lineHeight < area.top() || offset.y() > area.bottom()) {
            continue;
        }
        QTextLayout layout;
        LayOut(layout, number);
        QList<QTextLayout::FormatRange> ranges;
        if (selected) {
            const std::ptrdiff_t position = std::ptrdiff_t(FLines.Distance(first, number));
            // The line with its break, so that a selected break is counted too.
            const std::ptrdiff_t length = layout.text().size() + 1;
            const std::ptrdiff_t start = selectionStart - position;
            const std::ptrdiff_t end = selectionEnd - position;
            if (start < length && end > 0 && end > start) {
                QTextLayout::FormatRange range;
                // Clipped to one character beyond either end, which also keeps the values within
                // int. For a selection from 1 to 8 and a line "cdef" starting at 3, start is -2
                // and becomes -1, end is 5, and the range is 6 long, past the text's end at 4 and
                // over its break.
                range.start = int(std::max<std::ptrdiff_t>(start, -1));
                range.length = int(std::min<std::ptrdiff_t>(end, length + 1) - range.start);
                range.format = selection;
                ranges.append(range);
            }
        }
        layout.draw(&painter, offset, ranges, area);
        const qreal width = layout.lineAt(0).naturalTextWidth() + 2 * Margin;
        // The line of most characters is not always the widest in a proportional font, so each
        // painted line may still raise the width.
        if (width > FWidest) {
            FWidest = width;
            widened = true;
        }
    }
    if (widened) {
        // Put off until painting is over, because a new range can show or hide a scroll bar and so
        // resize the viewport being painted. With the pane as context, the call is dropped if the
        // pane is destroyed first.
        QTimer::singleShot(0, this, [this] { AdjustScrollBars(); });
    }
}

void TMessagePane::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    // Read before the range changes, so that a view at the newest line is still there at the new
    // height.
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
        // One past the last shown line stands for none found.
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
    // The vertical bar counts lines, not pixels, so the given distance is no pixel shift, and the
    // whole view is painted anew.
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
    // With a modifier held, these keys go on to the scroll area.
    if (event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Home || event->key() == Qt::Key_End)) {
        bar->triggerAction(event->key() == Qt::Key_Home ? QAbstractSlider::SliderToMinimum
                                                        : QAbstractSlider::SliderToMaximum);
        // Going to the end also makes the view follow new lines again, as Flush looks only at the
        // bar's position.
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
    // Qt reports no triple click. A press counts as one if it comes soon enough after a double
    // click and close enough to it.
    const bool triple =
        FDoubleClickTime >= 0 &&
        QDateTime::currentMSecsSinceEpoch() - FDoubleClickTime <
            QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
        (point - FDoubleClickPoint).manhattanLength() < QApplication::startDragDistance();
    // Used up by this press, so a fourth click starts afresh.
    FDoubleClickTime = -1;
    FSelecting = true;
    if (triple) {
        // A line, with its line break where another follows.
        FUnit = TUnit::Line;
        FUnitStart = {place.Line, 0};
        FUnitEnd = place.Line + 1 < FShownEnd
                       ? TPlace{place.Line + 1, 0}
                       : TPlace{place.Line, int(FLines.At(place.Line).size())};
        Select(FUnitStart, FUnitEnd);
    } else if (event->modifiers() & Qt::ShiftModifier) {
        FUnit = TUnit::Character;
        // Shift keeps the anchor and moves only the cursor end.
        Select(FAnchor, place);
    } else {
        FUnit = TUnit::Character;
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
    // Away from a word both ends are the clicked place, so nothing is selected, but a drag from
    // there still goes by words.
    std::tie(FUnitStart, FUnitEnd) = WordAt(place);
    Select(FUnitStart, FUnitEnd);
    // Lets a drag that continues from the double click extend the selection.
    FSelecting = true;
    FDoubleClickPoint = point;
    FDoubleClickTime = QDateTime::currentMSecsSinceEpoch();
    event->accept();
}

void TMessagePane::mouseMoveEvent(QMouseEvent *event) {
    if (!FSelecting || !(event->buttons() & Qt::LeftButton)) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    FDragPoint = event->position().toPoint();
    ExtendTo(PlaceAt(FDragPoint));
    const bool outside = !viewport()->rect().contains(FDragPoint);
    // A pointer held still outside the view sends no more moves, so a timer keeps the scrolling
    // going, every 50 milliseconds, until the pointer comes back or a button is released.
    if (outside && FAutoScroll == 0) {
        FAutoScroll = startTimer(50);
    } else if (!outside && FAutoScroll != 0) {
        killTimer(FAutoScroll);
        FAutoScroll = 0;
    }
    event->accept();
}

void TMessagePane::timerEvent(QTimerEvent *event) {
    // Other timers of the widget belong to the base class.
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
    // The text moved under a pointer that stood still, so the place below it is a new one.
    ExtendTo(PlaceAt(FDragPoint));
}

void TMessagePane::mouseReleaseEvent(QMouseEvent *event) {
    // Stopped before the button is looked at, so that no release leaves the timer running.
    if (FAutoScroll != 0) {
        killTimer(FAutoScroll);
        FAutoScroll = 0;
    }
    if (event->button() != Qt::LeftButton || !FSelecting) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    FSelecting = false;
    // Done once when the drag ends, so the text is not copied out at each move.
    SetClipboardSelection();
    event->accept();
}

void TMessagePane::contextMenuEvent(QContextMenuEvent *event) {
    // The menu of a read-only plain text edit, in its words (and their translations).
    auto *menu = new QMenu(this);
    // popup returns while the menu is still open, so the menu lives on the heap and deletes itself
    // when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *copy =
        menu->addAction(WithShortcut(QCoreApplication::translate("QWidgetTextControl", "&Copy"),
                                     QKeySequence::Copy),
                        this, &TMessagePane::Copy);
    copy->setObjectName(QStringLiteral("edit-copy"));
    copy->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy")));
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
    // The selection is painted in other colours with the focus than without, so a selection has to
    // be repainted when the focus comes or goes.
    if (FAnchor != FCursor) {
        viewport()->update();
    }
}

void TMessagePane::focusOutEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusOutEvent(event);
    if (FAnchor != FCursor) {
        viewport()->update();
    }
}
