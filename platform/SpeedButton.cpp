// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "SpeedButton.h"

#include "SharpPixmap.h"

#include <QBitmap>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {
// The glyph's icon as a button draws it: at its own size (or smaller) exactly the icon made of
// the glyph's images; larger, as on a scaled screen, that picture in device pixels
// (SharpPixmap) instead of one Qt stretches smoothly.
class TSharpIconEngine : public QIconEngine {
public:
    TSharpIconEngine(QIcon plain, QSize size) : FPlain(std::move(plain)), FSize(size) {}

    QIconEngine *clone() const override { return new TSharpIconEngine(FPlain, FSize); }
    bool isNull() override { return FPlain.isNull(); }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return FPlain.availableSizes(mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return FPlain.actualSize(size, mode, state);
    }
    // Size is in device pixels.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        if (size.width() <= FSize.width() || size.height() <= FSize.height()) {
            return FPlain.pixmap(size, mode, state);
        }
        const qreal ratio = std::min(static_cast<qreal>(size.width()) / FSize.width(),
                                     static_cast<qreal>(size.height()) / FSize.height());
        QPixmap sharp = SharpPixmap(FPlain.pixmap(FSize, mode, state), ratio);
        sharp.setDevicePixelRatio(1);
        return sharp;
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        // From Qt 6.8 on the size comes in logical pixels.
        return pixmap(size * scale, mode, state);
#else
        (void)scale;
        return pixmap(size, mode, state);
#endif
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), picture);
    }

private:
    QIcon FPlain;
    QSize FSize;
};
} // namespace

TSpeedButton::TSpeedButton(QWidget *parent) : QToolButton(parent) {
    setCheckable(true);
    setAutoRaise(true);
    // Speed buttons never take the focus from the control the user is working in.
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void TSpeedButton::SetGlyph(const QPixmap &glyph) {
    FGlyph = glyph;
    UpdateIcon();
}

void TSpeedButton::SetNumGlyphs(int count) {
    FNumGlyphs = std::max(1, count);
    UpdateIcon();
}

void TSpeedButton::UpdateIcon() {
    if (FGlyph.isNull()) {
        setIcon(QIcon());
        return;
    }
    // The colour of the bottom-left pixel shows the button's face wherever it appears.
    QPixmap glyph = FGlyph;
    glyph.setMask(glyph.createMaskFromColor(glyph.toImage().pixelColor(0, glyph.height() - 1)));
    const int count = std::min(FNumGlyphs, glyph.width());
    const int cellWidth = glyph.width() / count;
    auto cell = [&](int index) {
        return glyph.copy(index * cellWidth, 0, cellWidth, glyph.height());
    };
    // A button that is down shows the normal image too.
    QIcon icon(cell(0));
    if (count >= 2) {
        icon.addPixmap(cell(1), QIcon::Disabled);
    }
    setIcon(QIcon(new TSharpIconEngine(icon, QSize(cellWidth, glyph.height()))));
}
