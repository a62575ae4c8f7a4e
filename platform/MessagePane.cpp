// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "MessagePane.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

static_assert(TMessagePane::MaxPending <= TMessagePane::MaxLines);

TMessagePane::TMessagePane(QWidget *parent)
    : QPlainTextEdit(parent), FFlushTimer(new QTimer(this)) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setUndoRedoEnabled(false);
    // 3 pixels around the text instead of 4: the text starts 4 pixels from the pane's left
    // edge, and the pane at the window's stored height shows 7 whole lines, not 6.
    document()->setDocumentMargin(3);
    FFlushTimer->setSingleShot(true);
    FFlushTimer->setInterval(FlushInterval);
    connect(FFlushTimer, &QTimer::timeout, this, &TMessagePane::Flush);
}

void TMessagePane::Add(const char *line) {
    Add(QString::fromUtf8(line));
}

void TMessagePane::Add(const QString &line) {
    FPending.append(line);
    if (std::size_t(FPending.size()) >= MaxPending) {
        Flush();
    } else if (!FFlushTimer->isActive()) {
        FFlushTimer->start();
    }
}

void TMessagePane::Flush() {
    FFlushTimer->stop();
    if (FPending.isEmpty()) {
        return;
    }
    QScrollBar *bar = verticalScrollBar();
    const bool atNewest = bar->value() == bar->maximum();
    const int value = bar->value();
    const std::size_t before = Shown();
    const std::size_t added = std::size_t(FPending.size());
    const std::size_t dropped = before + added > MaxLines ? before + added - MaxLines : 0;
    // The document's own block limit drops lines one cursor step at a time, laying out each
    // line it steps over; one removal of them all costs a fraction of that. Removal and
    // insertion are separate edits: one edit spanning the whole document would make its
    // layout visit every line.
    DropOldest(dropped);
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.setPosition(document()->characterCount() - 1);
    if (!FEmpty) {
        cursor.insertBlock();
    }
    cursor.insertText(FPending.join(QLatin1Char('\n')));
    cursor.endEditBlock();
    FEmpty = false;
    FPending.clear();
    if (atNewest) {
        bar->setValue(bar->maximum());
    } else {
        // The user reads older lines: they stay in place as the oldest are dropped.
        bar->setValue(std::max(0, value - int(dropped)));
    }
}

void TMessagePane::DropOldest(std::size_t count) {
    if (count == 0) {
        return;
    }
    if (count >= Shown()) {
        clear();
        FEmpty = true;
        return;
    }
    QTextCursor cursor(document());
    cursor.setPosition(document()->findBlockByNumber(int(count)).position(),
                       QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // Removed text stays in the document's buffer until the document compacts it, which it
    // does when undo is switched off, also when it was off already.
    document()->setUndoRedoEnabled(false);
}

void TMessagePane::Clear() {
    FFlushTimer->stop();
    FPending.clear();
    clear();
    FEmpty = true;
}

std::size_t TMessagePane::Shown() const {
    return FEmpty ? 0 : std::size_t(document()->blockCount());
}

std::size_t TMessagePane::LineCount() const {
    return Shown() + std::size_t(FPending.size());
}

QString TMessagePane::Line(std::size_t index) const {
    const std::size_t shown = Shown();
    if (index < shown) {
        return document()->findBlockByNumber(int(index)).text();
    }
    if (index - shown < std::size_t(FPending.size())) {
        return FPending[qsizetype(index - shown)];
    }
    return {};
}

QStringList TMessagePane::Lines() const {
    QStringList lines;
    lines.reserve(qsizetype(LineCount()));
    if (!FEmpty) {
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            lines.append(block.text());
        }
    }
    lines.append(FPending);
    return lines;
}
