// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "SpeedButton.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A 32 x 16 glyph: red on the left, blue on the right, olive (the transparent colour of its
// bottom-left pixel) in the bottom row.
QPixmap TwoImageGlyph() {
    QImage image(32, 16, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 16, 16, QColor(0xFF, 0, 0));
    painter.fillRect(16, 0, 16, 16, QColor(0, 0, 0xFF));
    painter.fillRect(0, 15, 32, 1, QColor(0x80, 0x80, 0));
    painter.end();
    return QPixmap::fromImage(image);
}

TEST(SpeedButtonGlyph, LeftImageIsNormalRightImageIsDisabledBottomLeftColourIsTransparent) {
    TSpeedButton button;
    button.SetNumGlyphs(2);
    button.SetGlyph(TwoImageGlyph());
    EXPECT_EQ(button.iconSize(), QSize(16, 16));
    const QImage normal = button.icon().pixmap(QSize(16, 16), 1.0, QIcon::Normal).toImage();
    const QImage disabled = button.icon().pixmap(QSize(16, 16), 1.0, QIcon::Disabled).toImage();
    const QImage down =
        button.icon().pixmap(QSize(16, 16), 1.0, QIcon::Normal, QIcon::On).toImage();
    ASSERT_EQ(normal.size(), QSize(16, 16));
    EXPECT_EQ(normal.pixel(4, 4), qRgb(0xFF, 0, 0));
    EXPECT_EQ(disabled.pixel(4, 4), qRgb(0, 0, 0xFF));
    EXPECT_EQ(qAlpha(normal.pixel(4, 15)), 0);
    EXPECT_EQ(qAlpha(disabled.pixel(12, 15)), 0);
    EXPECT_EQ(qAlpha(normal.pixel(4, 4)), 255);
    EXPECT_EQ(down, normal) << "a button that is down shows another image";
}

TEST(SpeedButtonGlyph, OneImageGlyphIsUsedWhole) {
    TSpeedButton button;
    button.SetGlyph(TwoImageGlyph().copy(0, 0, 16, 16));
    const QImage normal = button.icon().pixmap(QSize(16, 16), 1.0, QIcon::Normal).toImage();
    EXPECT_EQ(normal.pixel(8, 8), qRgb(0xFF, 0, 0));
}

} // namespace
