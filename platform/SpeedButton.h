#pragma once

#include <QPixmap>
#include <QToolButton>

// A flat button that stays down. Buttons of one parent with the same non-zero GroupIndex
// form one exclusive group: setting one down releases the others. A user's click sets the
// button down, releases the others, then emits clicked() (also when it was already down,
// which leaves it down; AllowAllUp is off). SetDown from code emits no clicked().
// The glyph holds NumGlyphs images side by side (normal, disabled); the colour of its
// bottom-left pixel is transparent.
class TSpeedButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(int groupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(bool down READ Down WRITE SetDown)
    Q_PROPERTY(QPixmap glyph READ Glyph WRITE SetGlyph)
    Q_PROPERTY(int numGlyphs READ NumGlyphs WRITE SetNumGlyphs)
public:
    explicit TSpeedButton(QWidget *parent = nullptr);

    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int index);
    bool Down() const { return isChecked(); }
    void SetDown(bool down);
    QPixmap Glyph() const { return FGlyph; }
    void SetGlyph(const QPixmap &glyph);
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int count);

protected:
    // A click sets the button down (it never raises it) before clicked() is emitted.
    void nextCheckState() override;

private:
    void UpdateIcon();
    void ReleaseOthers();

    int FGroupIndex = 0;
    QPixmap FGlyph;
    int FNumGlyphs = 1;
};
