/*
 * Buffers added lines and moves them into the document in batches, so that many lines cost one
 * edit. Add queues a line; Flush, called from Add when the queue is long or by a timer, trims the
 * oldest lines, appends the batch and restores the scroll position. The read methods count queued
 * lines after the shown ones, so callers see a line before it is flushed.
 */
#include "PlainTextPane.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

TPlainTextPane::TPlainTextPane(bool ownTrim, QWidget *parent)
    : QPlainTextEdit(parent), FOwnTrim(ownTrim) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setUndoRedoEnabled(false);
    // With its own trimming the limit is never reached; it stays as the bound's safety net.
    document()->setMaximumBlockCount(int(MaxLines));
    FFlushTimer.setSingleShot(true);
    FFlushTimer.setInterval(FlushInterval);
    connect(&FFlushTimer, &QTimer::timeout, this, &TPlainTextPane::Flush);
}

void TPlainTextPane::Add(const char *line) {
    Add(QString::fromUtf8(line));
}

void TPlainTextPane::Add(const QString &line) {
    FPending.append(line);
    // A running timer is not restarted, so a steady stream of lines cannot keep postponing the
    // flush.
    if (std::size_t(FPending.size()) >= MaxPending)
        Flush();
    else if (!FFlushTimer.isActive())
        FFlushTimer.start();
}

void TPlainTextPane::DropOldest(std::size_t count) {
    QTextCursor cursor(document());
    if (count >= Shown()) {
        clear();
        FEmpty = true;
    } else {
        // The new cursor's anchor stays at position 0, so the selection covers the first count
        // lines including their line breaks.
        cursor.setPosition(document()->findBlockByNumber(int(count)).position(),
                           QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        // The removed text stays in the document's buffer until it is compacted, which it
        // does when undo is switched off (again).
        document()->setUndoRedoEnabled(false);
    }
}

void TPlainTextPane::Flush() {
    FFlushTimer.stop();
    if (FPending.isEmpty())
        return;
    QScrollBar *bar = verticalScrollBar();
    // Read before the edits below, which change the scroll bar's range.
    const bool atNewest = bar->value() == bar->maximum();
    const int value = bar->value();
    const std::size_t before = Shown();
    if (std::size_t(FPending.size()) > MaxLines)
        FPending.erase(FPending.begin(), FPending.end() - qsizetype(MaxLines));
    const std::size_t added = std::size_t(FPending.size());
    if (FOwnTrim && before + added > MaxLines)
        DropOldest(before + added - MaxLines);
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.setPosition(document()->characterCount() - 1);
    // The first line goes into the block an empty document already has; a new block would leave a
    // blank line above it.
    if (!FEmpty)
        cursor.insertBlock();
    cursor.insertText(FPending.join(QLatin1Char('\n')));
    cursor.endEditBlock();
    FEmpty = false;
    FPending.clear();
    if (atNewest) {
        bar->setValue(bar->maximum());
    } else {
        // The user looks at older lines: keep them in place as the oldest are dropped.
        const std::size_t dropped = before + added - Shown();
        // With 99,990 lines shown and 25 added, 15 are dropped, so value 500 becomes 485.
        bar->setValue(std::max(0, value - int(dropped)));
    }
}

void TPlainTextPane::Clear() {
    FFlushTimer.stop();
    FPending.clear();
    clear();
    FEmpty = true;
}

// An empty document still counts one block, the same as a single empty line, so FEmpty tells them
// apart.
std::size_t TPlainTextPane::Shown() const {
    return FEmpty ? 0 : std::size_t(document()->blockCount());
}

std::size_t TPlainTextPane::LineCount() const {
    return Shown() + std::size_t(FPending.size());
}

QString TPlainTextPane::Line(std::size_t index) const {
    const std::size_t shown = Shown();
    if (index < shown)
        return document()->findBlockByNumber(int(index)).text();
    if (index - shown < std::size_t(FPending.size()))
        return FPending[qsizetype(index - shown)];
    return {};
}

QStringList TPlainTextPane::Lines() const {
    QStringList lines;
    lines.reserve(qsizetype(LineCount()));
    if (!FEmpty)
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
            lines.append(block.text());
    lines.append(FPending);
    return lines;
}
