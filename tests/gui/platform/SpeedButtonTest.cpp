// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "SpeedButton.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// WCAG 2's contrast ratio, worked out here from its definition rather than taken from the
// button, so that a wrong formula in the button cannot also pass the checks below: each sRGB
// channel made linear, the relative luminance weighted 0.2126, 0.7152, 0.0722, and the ratio of
// the lighter to the darker, each plus 0.05. The threshold of the linear part is WCAG's 0.03928
// (sRGB's is 0.04045; no 8-bit channel lies between them).
double WcagLuminance(const QColor &colour) {
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double WcagContrast(const QColor &a, const QColor &b) {
    const double la = WcagLuminance(a);
    const double lb = WcagLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct TKnownContrast {
    QColor A;
    QColor B;
    double Ratio; // as WCAG's examples and the usual checkers give it, to two decimals
};

// Grey on white at the AA threshold, each channel on its own (a formula that weighs them alike,
// or forgets to make them linear, misses these), and the order of the two colours.
const TKnownContrast KnownContrasts[] = {
    {Qt::black, Qt::white, 21.0},
    {Qt::white, Qt::black, 21.0},
    {QColor(0x76, 0x76, 0x76), Qt::white, 4.54},
    {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
    {QColor(0x59, 0x59, 0x59), Qt::white, 7.00},
    {QColor(0xFF, 0, 0), Qt::white, 4.00},
    {QColor(0, 0, 0xFF), Qt::white, 8.59},
    {QColor(0, 0xFF, 0), Qt::black, 15.30},
    {QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80), 1.0},
};

TEST(SpeedButtonContrast, KnownPairsHaveTheirPublishedRatios) {
    for (const TKnownContrast &pair : KnownContrasts) {
        const std::string name = pair.A.name().toStdString() + " on " + pair.B.name().toStdString();
        EXPECT_NEAR(WcagContrast(pair.A, pair.B), pair.Ratio, 0.005) << name << ", the test's own";
        // The button chooses its symbol's colour by its own ratio.
        EXPECT_NEAR(TSpeedButton::ContrastRatio(pair.A, pair.B), pair.Ratio, 0.005)
            << name << ", the button's";
    }
}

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

// A run button's glyph as the pictures draw it, in its parts that matter here: olive (the
// transparent colour) around a black frame with a white top line and a grey bottom line, and a
// black square inside on olive; its right half, the disabled image, grey.
QPixmap RunButtonGlyph() {
    QImage image(32, 16, QImage::Format_RGB32);
    image.fill(QColor(0x80, 0x80, 0));
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawRect(1, 1, 12, 12);
    painter.setPen(Qt::white);
    painter.drawLine(2, 2, 12, 2);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawLine(3, 12, 12, 12);
    painter.fillRect(5, 5, 5, 5, Qt::black);
    painter.fillRect(21, 5, 5, 5, QColor(0x80, 0x80, 0x80));
    painter.end();
    return QPixmap::fromImage(image);
}

QPalette Faced(const QColor &face, const QColor &text) {
    QPalette palette;
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button}) {
        palette.setColor(role, face);
    }
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText}) {
        palette.setColor(role, text);
    }
    return palette;
}

struct TFace {
    const char *Name;
    QColor Face;
    QColor Text;
};

// Dark palettes as desktops give them: qt6ct's "darker", Adwaita-dark (GTK's colours) and
// Fusion made dark; and one whose button text is itself dark, where white must stand in.
const TFace DarkFaces[] = {
    {"qt6ct darker", QColor(0x3C, 0x3C, 0x3C), QColor(0xD3, 0xD3, 0xD3)},
    {"Adwaita dark", QColor(0x35, 0x35, 0x35), QColor(0xEE, 0xEE, 0xEC)},
    {"Fusion dark", QColor(0x2D, 0x2D, 0x2D), QColor(0xFF, 0xFF, 0xFF)},
    {"dark text on dark", QColor(0x30, 0x30, 0x40), QColor(0x20, 0x20, 0x20)},
};

TEST(SpeedButtonGlyph, SymbolStandsOutOfADarkFace) {
    for (const TFace &face : DarkFaces) {
        TSpeedButton button;
        button.SetNumGlyphs(2);
        button.SetGlyph(RunButtonGlyph());
        button.resize(23, 22);
        button.setPalette(Faced(face.Face, face.Text));
        // As the button shows it: the icon centred, the face around the symbol.
        const QImage shown = button.grab().toImage();
        const QPoint icon((23 - 16) / 2, (22 - 16) / 2);
        const QColor symbol = shown.pixelColor(icon + QPoint(7, 7));
        const QColor outline = shown.pixelColor(icon + QPoint(1, 7));
        const QColor around = shown.pixelColor(icon + QPoint(4, 7));
        EXPECT_GE(WcagContrast(symbol, around), 4.5)
            << face.Name << ": symbol " << symbol.name().toStdString() << " on "
            << around.name().toStdString();
        EXPECT_GE(WcagContrast(outline, around), 4.5)
            << face.Name << ": outline " << outline.name().toStdString() << " on "
            << around.name().toStdString();
        // The white line stays as drawn.
        EXPECT_EQ(shown.pixelColor(icon + QPoint(6, 2)), QColor(Qt::white)) << face.Name;
    }
}

TEST(SpeedButtonGlyph, LightFaceShowsTheGlyphAsItIs) {
    TSpeedButton button;
    button.SetNumGlyphs(2);
    button.SetGlyph(RunButtonGlyph());
    // The palette of the style, and a light one set on the button.
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            button.setPalette(Faced(QColor(0xF0, 0xF0, 0xF0), Qt::black));
        }
        const QImage normal = button.icon().pixmap(QSize(16, 16), 1.0, QIcon::Normal).toImage();
        const QImage glyph = RunButtonGlyph().toImage().copy(0, 0, 16, 16);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                if (glyph.pixel(x, y) != qRgb(0x80, 0x80, 0)) {
                    ASSERT_EQ(normal.pixel(x, y), glyph.pixel(x, y)) << x << "," << y;
                }
            }
        }
    }
}

} // namespace
