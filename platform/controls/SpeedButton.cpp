// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "SpeedButton.h"

#include "AssistiveFocus.h"
#include "SharpPixmap.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBitmap>
#include <QEvent>
#include <QIcon>
#include <QIconEngine>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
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

namespace {
// Screen readers see a speed button as a button that is down or not (a toggle button), whose
// press is a click and whose shortcut is its keys.
class TSpeedButtonAccessible : public QAccessibleWidget {
public:
    explicit TSpeedButtonAccessible(TSpeedButton *button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Button()->Down();
        return state;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override {
        if (name == pressAction()) {
            // What a click does, down and the click handler, when the window next handles its
            // messages: the handler may run a whole run or a pause, and the screen reader that
            // pressed waits for no more than the press.
            if (Button()->isEnabled()) {
                QMetaObject::invokeMethod(Button(), &QAbstractButton::click, Qt::QueuedConnection);
            }
            return;
        }
        QAccessibleWidget::doAction(name);
    }
    // AT-SPI's form, "mnemonic;shortcut;accelerator": screen readers speak the accelerator. The
    // keys that have a single letter or digit are the ones said ("C or P"); the media keys go
    // unsaid.
    QStringList keyBindingsForAction(const QString &name) const override {
        QStringList keys;
        if (name == pressAction()) {
            for (const QKeySequence &key : Button()->Keys()) {
                const QString text = key.toString(QKeySequence::NativeText);
                if (text.size() == 1) {
                    keys.append(text);
                }
            }
        }
        if (keys.isEmpty()) {
            return {};
        }
        return {QString(), QString(), keys.join(QLatin1String(" or "))};
    }

private:
    TSpeedButton *Button() const { return static_cast<TSpeedButton *>(widget()); }
};

QAccessibleInterface *SpeedButtonAccessible(const QString &className, QObject *object) {
    if (className == QLatin1String("TSpeedButton") && object != nullptr) {
        return new TSpeedButtonAccessible(static_cast<TSpeedButton *>(object));
    }
    return nullptr;
}
} // namespace

TSpeedButton::TSpeedButton(QWidget *parent) : QToolButton(parent) {
    // Qt keeps each factory once, however often it is installed.
    QAccessible::installFactory(SpeedButtonAccessible);
    setCheckable(true);
    setAutoRaise(true);
    // Speed buttons take no focus from the control the user is working in, but for someone
    // who works the window through a screen reader.
    TabStopWhileAssisted(this);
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

namespace {
double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor &colour) {
    return 0.2126 * Linear(colour.red()) + 0.7152 * Linear(colour.green()) +
           0.0722 * Linear(colour.blue());
}

// The least contrast of a colour with the faces a button shows: the panel behind it while it is
// raised, its button colour while it is down or hovered.
double LeastContrast(const QColor &colour, const QPalette &palette) {
    return std::min(TSpeedButton::ContrastRatio(colour, palette.color(QPalette::Window)),
                    TSpeedButton::ContrastRatio(colour, palette.color(QPalette::Button)));
}

// The glyph's dark pixels (its black outline and symbol) in another colour; the transparent
// colour, the white and the greys stay.
QImage Recoloured(const QImage &glyph, QRgb transparent, const QColor &dark) {
    QImage image = glyph.convertToFormat(QImage::Format_RGB32);
    const QRgb to = dark.rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != transparent && RelativeLuminance(QColor(line[x])) < 0.05) {
                line[x] = to;
            }
        }
    }
    return image;
}
} // namespace

double TSpeedButton::ContrastRatio(const QColor &a, const QColor &b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor TSpeedButton::LegibleDarkColour(const QPalette &palette) {
    constexpr double legible = 4.5;
    const QColor black(Qt::black);
    if (LeastContrast(black, palette) >= legible) {
        return black;
    }
    QColor best = palette.color(QPalette::ButtonText);
    for (const QColor &candidate : {QColor(Qt::white), black}) {
        if (LeastContrast(best, palette) < legible &&
            LeastContrast(candidate, palette) > LeastContrast(best, palette)) {
            best = candidate;
        }
    }
    return best;
}

void TSpeedButton::focusInEvent(QFocusEvent *event) {
    // Not QAbstractButton's: in an exclusive group it would leave the Tab stop to the focused
    // button alone, as for radio buttons; each run button is a Tab stop of its own.
    QWidget::focusInEvent(event); // NOLINT(bugprone-parent-virtual-call): skips it on purpose
}

void TSpeedButton::keyPressEvent(QKeyEvent *event) {
    // The arrow keys would click the next button of the group, as for radio buttons.
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        event->ignore();
        return;
    default:
        QToolButton::keyPressEvent(event);
    }
}

void TSpeedButton::changeEvent(QEvent *event) {
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        UpdateIcon();
    }
}

void TSpeedButton::UpdateIcon() {
    if (FGlyph.isNull()) {
        setIcon(QIcon());
        return;
    }
    // The colour of the bottom-left pixel shows the button's face wherever it appears.
    QPixmap glyph = FGlyph;
    const QColor dark = LegibleDarkColour(palette());
    if (dark != QColor(Qt::black)) {
        const QImage image = glyph.toImage();
        glyph = QPixmap::fromImage(Recoloured(image, image.pixel(0, image.height() - 1), dark));
    }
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
