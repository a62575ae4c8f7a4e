// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "TopDownLayout.h"

#include <algorithm>

// Keeps an owned list of items in the order added; sizeHint() adds up the visible ones, and
// setGeometry() walks the same list to place them.
TTopDownLayout::TTopDownLayout(QWidget *parent) : QLayout(parent) {}

TTopDownLayout::~TTopDownLayout() {
    qDeleteAll(FItems);
}

void TTopDownLayout::addItem(QLayoutItem *item) {
    FItems.append(item);
}

int TTopDownLayout::count() const {
    return static_cast<int>(FItems.size());
}

QLayoutItem *TTopDownLayout::itemAt(int index) const {
    // An index out of range gives null, which ends Qt's walk over the items.
    return FItems.value(index);
}

QLayoutItem *TTopDownLayout::takeAt(int index) {
    // The caller owns the item from here on: the destructor no longer reaches it.
    return index >= 0 && index < FItems.size() ? FItems.takeAt(index) : nullptr;
}

QSize TTopDownLayout::sizeHint() const {
    QSize hint(0, 0);
    for (const QLayoutItem *item : FItems) {
        if (!item->isEmpty()) {
            hint = QSize(std::max(hint.width(), item->sizeHint().width()),
                         hint.height() + item->sizeHint().height());
        }
    }
    const QMargins margins = contentsMargins();
    return hint + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void TTopDownLayout::setGeometry(const QRect &rect) {
    // Stores the rectangle contentsRect() reads next, so it must come first.
    QLayout::setGeometry(rect);
    const QRect room = contentsRect();
    int top = room.top();
    for (QLayoutItem *item : FItems) {
        if (item->isEmpty()) {
            continue;
        }
        // bottom() is the last row inside, hence the + 1: in rows 0 to 99, 30 used leave 70, and
        // 120 used leave 0, not -20.
        const int height = item == FItems.last() ? std::max(0, room.bottom() + 1 - top)
                                                 : item->sizeHint().height();
        item->setGeometry(QRect(room.left(), top, room.width(), height));
        top += height;
    }
}
