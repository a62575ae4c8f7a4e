// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "Image.h"
#include "TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Checks that a picture pointer taken from the image control follows later SetPicture calls, and
// that the control draws its picture at its own size from the top left. The pictures are plain
// coloured squares, so a size or a single pixel tells which one is in place.
QPixmap Filled(int size, QColor colour) {
    QPixmap pixmap(size, size);
    pixmap.fill(colour);
    return pixmap;
}

// The board borrows the picture once and draws whatever the control holds later.
TEST(Image, ABorrowedPictureIsTheOneTheControlHoldsNow) {
    TImage image;
    const QPixmap *borrowed = image.Picture();
    image.SetPicture(Filled(40, Qt::red));
    EXPECT_EQ(borrowed->size(), QSize(40, 40));
    image.SetPicture(Filled(20, Qt::blue));
    EXPECT_EQ(borrowed->size(), QSize(20, 20));
    EXPECT_EQ(borrowed->toImage().pixel(0, 0), QColor(Qt::blue).rgb());
}

TEST(Image, ShowsThePictureUnscaledFromTheTopLeft) {
    QWidget window;
    // A white ground makes the pixels outside the picture differ from its red.
    window.setStyleSheet(QStringLiteral("background: white"));
    TImage image(&window);
    image.setGeometry(0, 0, 100, 100);
    image.SetPicture(Filled(40, Qt::red));
    window.resize(100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage shown = image.grab().toImage();
    EXPECT_EQ(shown.pixel(0, 0), QColor(Qt::red).rgb());
    // A 40 pixel square covers 0 to 39, so this is its last pixel. Stretched to the control's 100
    // pixels, it would also colour the two points tested next.
    EXPECT_EQ(shown.pixel(39, 39), QColor(Qt::red).rgb());
    EXPECT_NE(shown.pixel(41, 41), QColor(Qt::red).rgb());
    EXPECT_NE(shown.pixel(99, 0), QColor(Qt::red).rgb());
}

} // namespace
