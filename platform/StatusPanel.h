#pragma once

#include <QLabel>
#include <QPixmap>
#include <QString>

class QPainter;

// A panel of the status bar: a sunken frame with a line of plain text, drawn one pixel in from
// the frame on both sides and cut off there when it is too long (a right-aligned text that does
// not fit loses its beginning), with its trailing blanks counted, so that a right-aligned text
// keeps its distance from the right edge. A QLabel keeps such a margin on the aligned side
// only. The panel paints every pixel of its own, so that a new text repaints the panel alone
// and not the bar behind it; given a fixed size, it does not ask the bar to lay out again
// either.
//
// A left-aligned text that changes only after its last blank (" Solutions found: N") keeps the
// panel drawn with the part up to that blank as a picture, and lays out and draws only the
// rest anew: the same pixels as drawing the whole line, for a fifth of the work.
class TStatusPanel : public QLabel {
    Q_OBJECT
public:
    explicit TStatusPanel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRect TextRect() const;
    int TextFlags() const;
    void PaintWhole(QPainter &painter, const QString &text);
    bool PaintFromFace(QPainter &painter, const QString &text, qsizetype headLength);
    bool TailJoinsAsWhole(const QString &text, qsizetype headLength, qreal tailLeft);
    void ForgetFace();

    // The panel painted with FHead alone, where FHead ends with a blank; FHeadAdvance is where
    // the rest of the line starts.
    QPixmap FFace;
    QString FHead;
    qreal FHeadAdvance = 0;
    int FFaceFlags = 0;
    // First characters of a rest already compared with the whole line's layout: a font may kern
    // a blank with what follows it, and such a rest is drawn with the whole line instead.
    QString FJoinsAsWhole;
    QString FJoinsOtherwise;
    // Characters of the rests drawn so far that the panel's font has itself.
    QString FInFont;
};
