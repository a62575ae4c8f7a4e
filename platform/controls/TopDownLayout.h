// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QLayout>
#include <QList>

// Stacks its items from the top down across the whole width, each at its own height (its size
// hint), and gives the last one what the others leave, possibly nothing. Where the room is too
// low, what does not fit is cut off at the bottom edge instead of squeezed, and the layout asks
// for no minimum size: the room may get as small as its parent lets it. Hidden items take no
// room.
class TTopDownLayout : public QLayout {
    Q_OBJECT
public:
    explicit TTopDownLayout(QWidget *parent = nullptr);
    ~TTopDownLayout() override;

    TTopDownLayout(const TTopDownLayout &) = delete;
    TTopDownLayout &operator=(const TTopDownLayout &) = delete;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    QList<QLayoutItem *> FItems;
};
