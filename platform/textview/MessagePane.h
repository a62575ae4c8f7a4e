// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include "MessageLines.h"

#include <QAbstractScrollArea>
#include <QStringList>
#include <QStringView>
#include <QTextLayout>

#include <cstddef>
#include <cstdint>
#include <utility>

class QTimer;

// The message pane: a read-only text view of the lines a run writes, which stays scrolled to
// the newest line while the user has not scrolled away from it. It keeps the newest MaxLines
// lines and drops older ones, so memory stays bounded however long a run writes.
//
// It looks and behaves as a read-only, unwrapped plain text edit with a document margin of
// 3 pixels does (the lines are laid out and drawn by Qt's text layout, as that edit draws
// them), with character selection by mouse (a drag, Shift+click, a double click for a word,
// a triple click for a line), Ctrl+C and Ctrl+A, the context menu's Copy and Select All, the
// selection for middle-click pasting, and the text to screen readers. But it holds no text
// document: a line costs its characters, adding one stores it, and only the lines in view are
// laid out, when they are drawn. The view learns of new lines in one hand-over per batch (at
// most one every FlushInterval milliseconds), which costs the same for one line as for ten
// thousand.
class TMessagePane : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr std::size_t MaxLines = 100000;
    static constexpr int FlushInterval = 25;
    // Between the text and the pane's frame, as a plain text edit's document margin.
    static constexpr int Margin = 3;

    explicit TMessagePane(QWidget *parent = nullptr);
    ~TMessagePane() override;

    // One line of text each (a line break in it does not begin another line).
    void Add(const char *line);
    void Add(const QString &line);
    void Clear();

    // Lines held now (oldest first), also those not yet handed to the view: at most MaxLines.
    std::size_t LineCount() const;
    QString Line(std::size_t index) const;
    QStringList Lines() const;

    // Hands the lines added since the last hand-over to the view now, and scrolls to the newest
    // line if the view was showing it before.
    void Flush();

    // The view: the lines handed to it (what it shows, selects, copies and offers to screen
    // readers), oldest first, as one text with a line break after each line but the last.
    std::size_t ShownCount() const;
    QString ShownText() const;
    // The first line in view (an index of Line()), and where a shown line lies in the
    // viewport: its line box, as wide as its text and both margins.
    std::size_t FirstVisibleLine() const;
    QRectF LineRect(std::size_t index) const;
    // The selection, in characters from the start of ShownText(): it runs from its anchor to
    // its cursor, and nothing is selected while both are the same.
    int CursorPosition() const;
    int AnchorPosition() const;
    void SetSelection(int anchor, int cursor);
    QString SelectedText() const;
    void SelectAll();
    void Copy() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    friend class TMessagePaneAccessible;

    // A place in the text: a line by its number in FLines and a character position in it.
    struct TPlace {
        std::size_t Line = 0;
        int Column = 0;
        bool operator==(const TPlace &other) const {
            return Line == other.Line && Column == other.Column;
        }
        bool operator<(const TPlace &other) const {
            return Line < other.Line || (Line == other.Line && Column < other.Column);
        }
    };
    enum class TUnit : std::uint8_t { Character, Word, Line };

    // The rest of Add, for a line of `size` characters just appended.
    void Added(qsizetype size);

    // The height of a line box in the pane's font, measured when first asked for: an empty pane
    // does not load its font.
    int LineHeight() const;
    bool FitsOneLine(int room) const;
    void AdjustScrollBars();
    bool AtNewest() const;
    std::size_t TopLine() const; // the number of the line at the top of the view
    qreal TopY() const;          // where that line's box begins
    // The layout of a shown line, as a plain text edit lays out its block.
    void LayOut(QTextLayout &layout, std::size_t number) const;
    TPlace PlaceAt(QPoint viewportPoint) const;
    TPlace Clamped(TPlace place) const;
    TPlace PlaceOf(int offset) const;
    int OffsetOf(TPlace place) const;
    QString Text(TPlace from, TPlace to) const;
    void Select(TPlace anchor, TPlace cursor);
    void ExtendTo(TPlace place);
    std::pair<TPlace, TPlace> WordAt(TPlace place) const;
    void SetClipboardSelection() const;
    void ScrollToLine(std::size_t number);
    void NotifySelection();

    TMessageLines FLines;
    std::size_t FShownFirst = 0; // the oldest line of the view, as of the last hand-over
    std::size_t FShownEnd = 0;   // past the newest line handed over
    std::size_t FLongest = 0;    // of the lines not yet handed over, the one of most characters
    qsizetype FLongestSize = -1;
    qreal FWidest = 0;           // the widest line box seen since the last clear
    mutable int FLineHeight = 0; // 0 until measured
    QTextOption FOption;
    QTimer *FFlushTimer;

    int FShownLength = 0; // characters of the view's text, as of the last hand-over

    TPlace FAnchor;
    TPlace FCursor;
    TUnit FUnit = TUnit::Character;
    TPlace FUnitStart; // the word or line first selected by a double or triple click
    TPlace FUnitEnd;
    bool FSelecting = false;
    int FAutoScroll = 0; // the timer that scrolls while a selection is dragged past the view
    QPoint FDragPoint;
    QPoint FDoubleClickPoint;
    qint64 FDoubleClickTime = -1; // a press soon after a double click there is a triple click
};
