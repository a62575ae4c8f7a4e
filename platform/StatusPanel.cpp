#include "StatusPanel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

TStatusPanel::TStatusPanel(QWidget *parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setIndent(0);
    setMargin(0);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect TStatusPanel::TextRect() const {
    return contentsRect().adjusted(1, 0, -1, 0);
}

int TStatusPanel::TextFlags() const {
    return static_cast<int>(alignment()) | Qt::TextSingleLine | Qt::TextIncludeTrailingSpaces;
}

void TStatusPanel::PaintWhole(QPainter &painter, const QString &text) {
    painter.fillRect(rect(), palette().window());
    drawFrame(&painter);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(TextRect(), TextFlags(), text);
}

void TStatusPanel::paintEvent(QPaintEvent * /*event*/) {
    QPainter painter(this);
    const QString shown = text();
    // The head: the text up to and including its last blank, when something follows it.
    const qsizetype headLength = shown.lastIndexOf(QLatin1Char(' ')) + 1;
    if (headLength > 0 && headLength < shown.size() && PaintFromFace(painter, shown, headLength)) {
        return;
    }
    PaintWhole(painter, shown);
}

bool TStatusPanel::PaintFromFace(QPainter &painter, const QString &text, qsizetype headLength) {
    // Glyphs drawn one after the other in a line start where the previous one's advance ends,
    // so a line drawn in two pieces matches the whole only from its left end.
    const Qt::Alignment notLeft = Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify;
    if ((alignment() & notLeft) != 0 || layoutDirection() != Qt::LeftToRight ||
        devicePixelRatio() != 1) {
        return false;
    }
    const QStringView head = QStringView(text).left(headLength);
    if (FFace.isNull() || FFaceFlags != TextFlags() || head != FHead) {
        FHead = head.toString();
        FFaceFlags = TextFlags();
        FJoinsAsWhole.clear();
        FJoinsOtherwise.clear();
        FInFont.clear();
        FHeadAdvance = QFontMetricsF(font()).horizontalAdvance(FHead);
        FFace = QPixmap(size());
        QPainter facePainter(&FFace);
        facePainter.setFont(font());
        PaintWhole(facePainter, FHead);
    }
    if (FHeadAdvance >= TextRect().width()) {
        return false;
    }
    if (!TailJoinsAsWhole(text, headLength, FHeadAdvance)) {
        return false;
    }
    painter.drawPixmap(0, 0, FFace);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(QRectF(TextRect()).adjusted(FHeadAdvance, 0, 0, 0), TextFlags(),
                     text.mid(headLength));
    return true;
}

bool TStatusPanel::TailJoinsAsWhole(const QString &text, qsizetype headLength, qreal tailLeft) {
    // A character from another font could give the line another height and move it whole.
    for (qsizetype i = headLength + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!FInFont.contains(c)) {
            if (!QFontMetricsF(font()).inFont(c)) {
                return false;
            }
            FInFont.append(c);
        }
    }
    const QChar first = text.at(headLength);
    if (FJoinsAsWhole.contains(first)) {
        return true;
    }
    if (FJoinsOtherwise.contains(first)) {
        return false;
    }
    // The whole line's layout puts the first glyph after the head exactly where the head's own
    // advance ends, unless the font kerns or joins the blank with it.
    const QFontMetricsF metrics(font());
    const QString pair = FHead + first;
    const bool joins =
        metrics.inFont(first) &&
        metrics.horizontalAdvance(pair) == tailLeft + metrics.horizontalAdvance(QString(first));
    (joins ? FJoinsAsWhole : FJoinsOtherwise).append(first);
    return joins;
}

void TStatusPanel::ForgetFace() {
    FFace = QPixmap();
    FHead.clear();
}

void TStatusPanel::changeEvent(QEvent *event) {
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
    case QEvent::LayoutDirectionChange:
        ForgetFace();
        break;
    default:
        break;
    }
    QLabel::changeEvent(event);
}

void TStatusPanel::resizeEvent(QResizeEvent *event) {
    ForgetFace();
    QLabel::resizeEvent(event);
}
