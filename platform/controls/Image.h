// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QLabel>
#include <QPixmap>

// A picture control: shows its picture unscaled from its top-left corner. Picture() gives a
// stable pointer to the picture it holds, so that others can borrow it for as long as the
// control lives.
class TImage : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QPixmap picture READ GetPicture WRITE SetPicture)
public:
    explicit TImage(QWidget *parent = nullptr);

    const QPixmap *Picture() const { return &FPicture; }
    QPixmap GetPicture() const { return FPicture; }
    void SetPicture(const QPixmap &picture);

private:
    QPixmap FPicture;
};
