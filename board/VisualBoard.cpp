// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "VisualBoard.h"

#include "SharpPixmap.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace {
// A square's label. A solution repaints a dozen squares at once, and a label's own paint goes
// through the style for its frame (it has none) and for its picture; a square draws its
// picture straight into its top-left corner, as the label would.
class TSquareLabel : public QLabel {
public:
    TSquareLabel() {
        // The picture sits unscaled in the cell's top-left corner, as the grid expects.
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

protected:
    void paintEvent(QPaintEvent *event) override {
        // A disabled label greys its picture through the style: left to the label.
        if (!isEnabled()) {
            QLabel::paintEvent(event);
            return;
        }
        const QPixmap picture = pixmap();
        if (picture.isNull()) {
            return;
        }
        QPainter painter(this);
        const qreal ratio = devicePixelRatio();
        if (ratio == picture.devicePixelRatio()) {
            painter.drawPixmap(contentsRect().topLeft(), picture);
            return;
        }
        // On a scaled screen the picture's copy in device pixels, never smoothed.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawPixmap(contentsRect().topLeft(), SharpPixmap(picture, ratio));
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
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(BoardAccessible);
        return true;
    }();
    (void)accessibleInstalled;
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    // The panel paints its own button face, so the area beside the grid does not depend on
    // what lies behind the board.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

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
    } catch (...) {
        // No destructor runs for a half-built board: the cells made so far go here.
        for (std::int32_t i = 0; i < made; ++i) {
            delete FCells[i];
        }
        throw;
    }
    std::fill_n(FShownCells.get(), count, -1);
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

void TVisualBoard::AssignPicture(QLabel *cell, const QPixmap *picture) {
    // A picture that covers the whole cell without transparency hides everything behind it,
    // so Qt need not paint the board's face under the cell first: that halves a repaint.
    const bool covers = picture != nullptr && !picture->hasAlphaChannel() &&
                        picture->width() >= cell->width() && picture->height() >= cell->height();
    if (cell->testAttribute(Qt::WA_OpaquePaintEvent) != covers) {
        cell->setAttribute(Qt::WA_OpaquePaintEvent, covers);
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
            cell->setGeometry(c * FSquareSize, r * FSquareSize, FSquareSize, FSquareSize);
            cell->setParent(this);
            AssignPicture(cell, Picture(r, c, false));
            cell->show();
        }
    }
}

void TVisualBoard::ShowBoard(const std::uint8_t *board) {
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
            AssignPicture(FCells[i], Picture(r, c, value != 0));
        }
    }
}
