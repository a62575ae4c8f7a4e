#include "SpeedButton.h"

#include <QBitmap>
#include <QIcon>

#include <algorithm>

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
    setIcon(icon);
}
