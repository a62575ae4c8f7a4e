#pragma once

#include <QPlainTextEdit>
#include <QStringList>
#include <QTimer>

#include <cstddef>

// The message pane as a plain text edit: read-only, no wrap, at most MaxLines lines, fed in
// batches: lines are buffered and handed to the document in one edit at most every
// FlushInterval milliseconds, or once MaxPending are waiting. Stays scrolled to the newest
// line while the newest line was shown.
//
// The oldest lines go either by the document's block limit (setMaximumBlockCount), or, with
// OwnTrim, by one removal per batch made here before the batch goes in.
class TPlainTextPane : public QPlainTextEdit {
public:
    static constexpr std::size_t MaxLines = 100000;
    static constexpr std::size_t MaxPending = 10000;
    static constexpr int FlushInterval = 25;

    explicit TPlainTextPane(bool ownTrim = true, QWidget *parent = nullptr);

    void Add(const char *line);
    void Add(const QString &line);
    void Clear();
    void Flush();

    std::size_t LineCount() const;
    QString Line(std::size_t index) const;
    QStringList Lines() const;

private:
    std::size_t Shown() const;
    void DropOldest(std::size_t count);

    bool FOwnTrim;
    bool FEmpty = true;
    QStringList FPending;
    QTimer FFlushTimer;
};

// The same with the document's block limit dropping the oldest lines.
class TBlockLimitPane : public TPlainTextPane {
public:
    TBlockLimitPane() : TPlainTextPane(false) {}
};
