// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QFrame>
#include <QLabel>
#include <QPixmap>

#include <cstdint>
#include <memory>

// The board control: a raised panel that shows a board snapshot as a grid of square pictures,
// one picture label per square. The labels are placed, parented and shown, each with its
// picture, but the board draws them: a repaint of the squares a step changed is one paint of
// the board, not one per square. Row r, column c is light when r + c is even, so the top-left
// square is light.
//
// A board is built for one size and never resized: a new board size means a new board. Use it
// in this order: construct, hand it the four pictures, LayoutCells() once, then ShowBoard() as
// often as needed. The pictures are borrowed: the board neither copies nor frees them, and they
// must outlive it. A picture that was never set is null and leaves its squares empty.
//
// Snapshots carry no size. ShowBoard() reads exactly GetRowCount() x GetColCount() bytes, row
// by row, and nothing else guards it, so a caller must never hand it a snapshot of another
// size: one whose snapshots may come from a search of another size than the board's must
// tell them apart itself.
//
// Screen readers see the board as one picture, without its cells; its name and description are
// the window's to set, and so is its focus.
//
// On a screen that Qt scales (a device pixel ratio other than 1) the cells draw the pictures
// from copies in device pixels, pixels replicated or the nearest pixel taken, never smoothed
// (the platform layer's SharpPixmap). At ratio 1 the cells draw the pictures themselves.
//
// There is no double-buffering switch: Qt already paints every widget into the window's
// backing store and shows the finished frame.
class QPainter;

class TVisualBoard : public QFrame {
    Q_OBJECT
public:
    // The owner becomes the board's parent and so destroys it. The cells are made here without
    // a parent, so that none of them shows before LayoutCells(); the board itself is not shown.
    TVisualBoard(QWidget *owner, std::int32_t rows, std::int32_t cols, std::int32_t squareSize);
    ~TVisualBoard() override;

    // Used from the next LayoutCells() or ShowBoard() on; nothing is redrawn now.
    void SetBlackSquare(const QPixmap *picture) { FBlackSquare = picture; }
    void SetWhiteSquare(const QPixmap *picture) { FWhiteSquare = picture; }
    void SetQueenOnBlack(const QPixmap *picture) { FQueenOnBlack = picture; }
    void SetQueenOnWhite(const QPixmap *picture) { FQueenOnWhite = picture; }

    std::int32_t GetRowCount() const { return FRowCount; }
    std::int32_t GetColCount() const { return FColCount; }
    std::int32_t GetSquareSize() const { return FSquareSize; }
    // Only the constructor calls these; they do not resize the cell arrays.
    void SetRowCount(std::int32_t value) { FRowCount = value; }
    void SetColCount(std::int32_t value) { FColCount = value; }
    void SetSquareSize(std::int32_t value) { FSquareSize = value; }

    // Places every cell on the board and shows the empty board. The cells still count as never
    // drawn, so the first ShowBoard() afterwards assigns a picture to each of them.
    void LayoutCells();

    // Redraws the cells whose snapshot byte differs from the value they show: 0 is an empty
    // square, any other byte a queen. Only marks the changed squares of the board for
    // repainting; the paint happens when the event loop next runs.
    void ShowBoard(const std::uint8_t *board);

protected:
    // The panel's face and bevel, and the squares' pictures: each cell is placed, parented and
    // shown as a picture control, and the board draws it, as a panel draws the graphic controls
    // it holds, all the squares of a repaint in one paint.
    void paintEvent(QPaintEvent *event) override;

public:
    // The cell label of a square (for tests) and the snapshot byte it shows (0 to 255; -1 while
    // it shows none), from which the window also describes the board to screen readers. Row and
    // column must lie on the board.
    QLabel *Cell(std::int32_t row, std::int32_t col) const { return FCells[Index(row, col)]; }
    std::int32_t ShownValue(std::int32_t row, std::int32_t col) const {
        return FShownCells[Index(row, col)];
    }

private:
    std::int32_t CellCount() const { return FRowCount * FColCount; }
    std::int32_t Index(std::int32_t row, std::int32_t col) const { return row * FColCount + col; }
    const QPixmap *Picture(std::int32_t row, std::int32_t col, bool queen) const {
        const bool light = (row + col) % 2 == 0;
        if (queen) {
            return light ? FQueenOnWhite : FQueenOnBlack;
        }
        return light ? FWhiteSquare : FBlackSquare;
    }
    void AssignPicture(std::int32_t index, const QPixmap *picture);
    static void PaintCell(QPainter &painter, const QLabel &cell, qreal ratio);

    // Which cells' pictures cover them whole (no face shows behind), and how many do not.
    std::unique_ptr<bool[]> FCovered;
    std::int32_t FUncoveredCount = 0;
    // The cells drawn in the current paint, marked with its number.
    std::unique_ptr<std::uint32_t[]> FPainted;
    std::uint32_t FPaintMark = 0;
    bool FLaidOut = false;

    std::unique_ptr<QLabel *[]> FCells;
    std::int32_t FColCount = 0;
    std::int32_t FRowCount = 0;
    std::unique_ptr<std::int32_t[]> FShownCells;
    const QPixmap *FBlackSquare = nullptr;
    const QPixmap *FWhiteSquare = nullptr;
    const QPixmap *FQueenOnBlack = nullptr;
    const QPixmap *FQueenOnWhite = nullptr;
    std::int32_t FSquareSize = 0;
};
