// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPlainTextEdit>
#include <QStringList>

#include <cstddef>

class QTimer;

// The message pane: a read-only plain text edit that stays scrolled to the newest line while
// the user has not scrolled away from it. It keeps the newest MaxLines lines and drops older
// ones, so memory stays bounded however long a run writes. Lines are buffered and handed to
// the document in one edit per batch (at most one every FlushInterval milliseconds, or when
// MaxPending lines are waiting), so that the document and its view are updated once per
// batch, not once per line. Text can be selected and copied as in any plain text edit.
class TMessagePane : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr std::size_t MaxLines = 100000;
    static constexpr std::size_t MaxPending = 10000;
    static constexpr int FlushInterval = 25;

    explicit TMessagePane(QWidget *parent = nullptr);

    // One line of text each (a line break in it would show it as several lines).
    void Add(const char *line);
    void Add(const QString &line);
    void Clear();

    // Lines held now (oldest first), including those not yet handed to the document: at most
    // MaxLines + MaxPending.
    std::size_t LineCount() const;
    QString Line(std::size_t index) const;
    QStringList Lines() const;

    // Hands the buffered lines to the document now, dropping the oldest beyond MaxLines, and
    // scrolls to the newest line if the view was showing it before.
    void Flush();

private:
    std::size_t Shown() const;
    void DropOldest(std::size_t count);

    QStringList FPending;
    QTimer *FFlushTimer;
    bool FEmpty = true; // the document holds no line (it always has one block)
};
