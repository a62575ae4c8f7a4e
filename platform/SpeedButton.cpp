#include "SpeedButton.h"

#include <QIcon>
#include <QImage>

#include <algorithm>

TSpeedButton::TSpeedButton(QWidget *parent) : QToolButton(parent) {
    setCheckable(true);
    setAutoRaise(true);
    // Speed buttons never take the focus from the control the user is working in.
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void TSpeedButton::SetGroupIndex(int index) {
    FGroupIndex = index;
    if (Down())
        ReleaseOthers();
}

void TSpeedButton::SetDown(bool down) {
    // setChecked emits toggled() only; clicked() stays for the user's clicks.
    setChecked(down);
    if (down)
        ReleaseOthers();
}

void TSpeedButton::nextCheckState() {
    if (FGroupIndex != 0)
        SetDown(true);
}

void TSpeedButton::ReleaseOthers() {
    if (FGroupIndex == 0 || !parentWidget())
        return;
    const auto siblings = parentWidget()->findChildren<TSpeedButton *>(Qt::FindDirectChildrenOnly);
    for (TSpeedButton *other : siblings) {
        if (other != this && other->FGroupIndex == FGroupIndex)
            other->setChecked(false);
    }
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
    QImage image = FGlyph.toImage().convertToFormat(QImage::Format_ARGB32);
    // The colour of the bottom-left pixel shows the button's face wherever it appears.
    const QRgb transparent = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == transparent)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    const int count = std::min(FNumGlyphs, std::max(1, image.width()));
    const int cellWidth = image.width() / count;
    auto cell = [&](int index) {
        return QPixmap::fromImage(image.copy(index * cellWidth, 0, cellWidth, image.height()));
    };
    QIcon icon;
    icon.addPixmap(cell(0), QIcon::Normal, QIcon::Off);
    icon.addPixmap(count >= 4 ? cell(3) : cell(0), QIcon::Normal, QIcon::On);
    if (count >= 2) {
        icon.addPixmap(cell(1), QIcon::Disabled, QIcon::Off);
        icon.addPixmap(cell(1), QIcon::Disabled, QIcon::On);
    }
    setIcon(icon);
}
