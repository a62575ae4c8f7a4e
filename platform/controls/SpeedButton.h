// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QColor>
#include <QKeySequence>
#include <QList>
#include <QPalette>
#include <QPixmap>
#include <QToolButton>

// A flat button that stays down and takes no focus (but while an assistive technology is active,
// when it is a Tab stop: AssistiveFocus.h). Put into an exclusive QButtonGroup,
// it behaves as a speed button of a group: a user's click sets it down and releases the others
// before clicked() is emitted, also when it was down already, which leaves it down; SetDown
// from code emits no clicked(). The group keeps one button down once one is: it refuses to
// raise that one, also from code.
// The glyph holds NumGlyphs images side by side (normal, disabled); the colour of its
// bottom-left pixel is transparent. On a dark face, where its black would all but vanish, the
// glyph's black pixels are drawn in the palette's button text colour (see LegibleDarkColour);
// on a light face the glyph is drawn as it is.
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
    // The keys that work the button from anywhere in its window (the window binds them). Screen
    // readers see the button as a toggle button, down or not, whose press is a click, and read
    // these keys as its shortcut.
    QList<QKeySequence> Keys() const { return FKeys; }
    void SetKeys(const QList<QKeySequence> &keys) { FKeys = keys; }

    // The colour the glyph's black pixels are drawn in on a face of `palette`: black while it
    // stands out from the face by WCAG's 4.5:1, otherwise the button text colour (or white, or
    // black, whichever stands out most).
    static QColor LegibleDarkColour(const QPalette &palette);
    // WCAG 2 contrast ratio of two colours, 1 to 21.
    static double ContrastRatio(const QColor &a, const QColor &b);

protected:
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void UpdateIcon();

    QPixmap FGlyph;
    int FNumGlyphs = 1;
    QList<QKeySequence> FKeys;
};
