// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "VisualBoard.h"

#include "SharpPixmap.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace {
// A square's picture control. It holds its picture and its place on the board, as the label it
// is, but it never paints itself: the board draws its squares, the way a panel draws the
// graphic controls it holds. A solution changes a dozen squares at once, and a widget's own
// paint costs Qt a painter, a region and the repaint manager's bookkeeping each; the board
// draws all the changed squares in one paint.
class TSquareLabel : public QLabel {
public:
    TSquareLabel() {
        // The picture sits unscaled in the cell's top-left corner, as the grid expects.
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
};

// Screen readers see the board as one picture, named and described by the window, rather than
// as N x N unnamed square pictures: the cells are left out of the accessibility tree.
class TBoardAccessible : public QAccessibleWidget {
public:
    explicit TBoardAccessible(QWidget *board) : QAccessibleWidget(board, QAccessible::Graphic) {}
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int /*index*/) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface * /*child*/) const override { return -1; }
    QAccessibleInterface *childAt(int /*x*/, int /*y*/) const override { return nullptr; }
};

QAccessibleInterface *BoardAccessible(const QString &className, QObject *object) {
    if (className == QLatin1String("TVisualBoard") && object != nullptr && object->isWidgetType()) {
        return new TBoardAccessible(static_cast<QWidget *>(object));
    }
    return nullptr;
}

} // namespace

TVisualBoard::TVisualBoard(QWidget *owner, std::int32_t rows, std::int32_t cols,
                           std::int32_t squareSize)
    : QFrame(owner) {
    // Qt keeps each factory once, however often it is installed.
    QAccessible::installFactory(BoardAccessible);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    // The panel paints its own button face, so the area beside the grid does not depend on
    // what lies behind the board.
    setBackgroundRole(QPalette::Button);
    // The board paints every pixel of its own: the face where no square's picture covers it,
    // the bevel, and the squares.
    setAttribute(Qt::WA_OpaquePaintEvent);

    SetRowCount(rows);
    SetColCount(cols);
    SetSquareSize(squareSize);

    const std::int32_t count = CellCount();
    FCells = std::make_unique<QLabel *[]>(count);
    std::int32_t made = 0;
    try {
        for (; made < count; ++made) {
            FCells[made] = new TSquareLabel();
        }
        FShownCells = std::make_unique<std::int32_t[]>(count);
        FCovered = std::make_unique<bool[]>(count);
        FPainted = std::make_unique<std::uint32_t[]>(count);
    } catch (...) {
        // No destructor runs for a half-built board: the cells made so far go here.
        for (std::int32_t i = 0; i < made; ++i) {
            delete FCells[i];
        }
        throw;
    }
    std::fill_n(FShownCells.get(), count, -1);
    std::fill_n(FCovered.get(), count, false);
    std::fill_n(FPainted.get(), count, 0U);
    FUncoveredCount = count;
}

TVisualBoard::~TVisualBoard() {
    // Until LayoutCells() gives them the board as parent, the cells belong to nobody but the
    // board's array; those with a parent go down with the panel's children below.
    const std::int32_t count = CellCount();
    for (std::int32_t i = 0; i < count; ++i) {
        if (FCells[i]->parent() == nullptr) {
            delete FCells[i];
        }
    }
    FCells.reset();
    FShownCells.reset();
}

// Gives the cell its picture; the caller repaints its square.
void TVisualBoard::AssignPicture(std::int32_t index, const QPixmap *picture) {
    QLabel *cell = FCells[index];
    // A picture that covers the whole cell without transparency hides the face behind it, so
    // the board need not paint the face there first.
    const bool covers = picture != nullptr && !picture->hasAlphaChannel() &&
                        picture->width() >= FSquareSize && picture->height() >= FSquareSize;
    if (FCovered[index] != covers) {
        FCovered[index] = covers;
        FUncoveredCount += covers ? -1 : 1;
    }
    if (picture == nullptr) {
        cell->clear();
    } else {
        // QPixmap is implicitly shared: the cell's copy refers to the same pixels.
        cell->setPixmap(*picture);
    }
}

void TVisualBoard::LayoutCells() {
    if (!FCells) {
        return;
    }
    for (std::int32_t r = 0; r < FRowCount; ++r) {
        for (std::int32_t c = 0; c < FColCount; ++c) {
            QLabel *cell = FCells[Index(r, c)];
            // The grid starts in the board's top-left corner, over the panel's bevel.
            // Of fixed size, a cell with a new picture asks nobody to lay it out again.
            cell->setFixedSize(FSquareSize, FSquareSize);
            cell->move(c * FSquareSize, r * FSquareSize);
            cell->setParent(this);
            // The board draws the cell (paintEvent): the cell's own repaints are not needed.
            cell->setUpdatesEnabled(false);
            AssignPicture(Index(r, c), Picture(r, c, false));
            cell->show();
        }
    }
    FLaidOut = true;
    update();
}

void TVisualBoard::ShowBoard(const std::uint8_t *board) {
    // The changed squares, repainted together in the next paint.
    QRegion changed;
    for (std::int32_t r = 0; r < FRowCount; ++r) {
        for (std::int32_t c = 0; c < FColCount; ++c) {
            const std::int32_t i = Index(r, c);
            // Taken as the unsigned byte: widened as a signed one, 0xFF would read as -1, the
            // mark of a cell never drawn, and a first queen of that value would not show.
            const std::int32_t value = board[i];
            if (value == FShownCells[i]) {
                continue;
            }
            FShownCells[i] = value;
            AssignPicture(i, Picture(r, c, value != 0));
            changed += QRect(c * FSquareSize, r * FSquareSize, FSquareSize, FSquareSize);
        }
    }
    if (FLaidOut && !changed.isEmpty()) {
        update(changed);
    }
}

void TVisualBoard::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    const QRegion &region = event->region();
    // The panel's face and bevel, where the region reaches beyond the squares whose pictures
    // cover them.
    const QRect grid(0, 0, FColCount * FSquareSize, FRowCount * FSquareSize);
    const bool gridCovered = FLaidOut && FUncoveredCount == 0;
    // The usual repaint, of squares alone, needs no face at all.
    const QRegion face = !gridCovered                           ? region
                         : grid.contains(region.boundingRect()) ? QRegion()
                                                                : region - grid;
    if (!face.isEmpty()) {
        painter.save();
        painter.setClipRegion(face);
        painter.fillRect(rect(), palette().brush(backgroundRole()));
        drawFrame(&painter);
        painter.restore();
    }
    if (!FLaidOut) {
        return;
    }
    // Each square of the region once, clipped to its cell as its own paint would be: a
    // rectangle clip also lets the picture go to the screen as a plain copy.
    const std::uint32_t mark = ++FPaintMark;
    const qreal ratio = devicePixelRatio();
    for (const QRect &area : region) {
        const QRect cells = area & grid;
        if (cells.isEmpty()) {
            continue;
        }
        const std::int32_t lastRow = cells.bottom() / FSquareSize;
        const std::int32_t lastCol = cells.right() / FSquareSize;
        for (std::int32_t r = cells.top() / FSquareSize; r <= lastRow; ++r) {
            for (std::int32_t c = cells.left() / FSquareSize; c <= lastCol; ++c) {
                const std::int32_t i = Index(r, c);
                if (FPainted[i] == mark) {
                    continue;
                }
                FPainted[i] = mark;
                PaintCell(painter, *FCells[i], ratio);
            }
        }
    }
}

void TVisualBoard::PaintCell(QPainter &painter, const QLabel &cell, qreal ratio) {
    const QPixmap picture = cell.pixmap();
    if (picture.isNull()) {
        return;
    }
    const QRect place = cell.geometry();
    painter.setClipRect(place);
    const QPoint corner = place.topLeft() + cell.contentsRect().topLeft();
    if (!cell.isEnabled()) {
        // A disabled picture control greys its picture through the style.
        QStyleOption option;
        option.initFrom(&cell);
        QStyle *style = cell.style();
        style->drawItemPixmap(&painter, cell.contentsRect().translated(place.topLeft()),
                              Qt::AlignLeft | Qt::AlignTop,
                              style->generatedIconPixmap(QIcon::Disabled, picture, &option));
        return;
    }
    if (ratio == picture.devicePixelRatio()) {
        painter.drawPixmap(corner, picture);
        return;
    }
    // On a scaled screen the picture's copy in device pixels, never smoothed.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(corner, SharpPixmap(picture, ratio));
}
