// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>

#include <cstdint>

// Four square pictures that cannot be mistaken for one another: each is one solid colour, with
// a marker pixel near its top-left corner and another in its bottom-right corner, so that a
// picture shown scaled, shifted or mirrored no longer matches pixel for pixel.
struct TTestPictures {
    static constexpr int Side = 40;

    QPixmap WhiteSquare = Make(QColor(0xEE, 0xEE, 0xCC));
    QPixmap BlackSquare = Make(QColor(0x55, 0x88, 0x55));
    QPixmap QueenOnWhite = Make(QColor(0xEE, 0x55, 0x55));
    QPixmap QueenOnBlack = Make(QColor(0x55, 0x55, 0xEE));

    static QPixmap Make(const QColor &fill, int side = Side) {
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(fill);
        image.setPixel(2, 1, qRgb(0, 0, 0));
        image.setPixel(side - 1, side - 1, qRgb(0xFF, 0xFF, 0xFF));
        return QPixmap::fromImage(image);
    }
};
