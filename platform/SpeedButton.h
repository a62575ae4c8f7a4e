// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPixmap>
#include <QToolButton>

// A flat button that stays down and never takes the focus. Put into an exclusive QButtonGroup,
// it behaves as a speed button of a group: a user's click sets it down and releases the others
// before clicked() is emitted, also when it was down already, which leaves it down; SetDown
// from code emits no clicked(). The group keeps one button down once one is: it refuses to
// raise that one, also from code.
// The glyph holds NumGlyphs images side by side (normal, disabled); the colour of its
// bottom-left pixel is transparent.
class TSpeedButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QPixmap glyph READ Glyph WRITE SetGlyph)
    Q_PROPERTY(int numGlyphs READ NumGlyphs WRITE SetNumGlyphs)
public:
    explicit TSpeedButton(QWidget *parent = nullptr);

    bool Down() const { return isChecked(); }
    void SetDown(bool down) { setChecked(down); }
    QPixmap Glyph() const { return FGlyph; }
    void SetGlyph(const QPixmap &glyph);
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int count);

private:
    void UpdateIcon();

    QPixmap FGlyph;
    int FNumGlyphs = 1;
};
