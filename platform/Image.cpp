#include "Image.h"

#include "SharpPixmap.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

TImage::TImage(QWidget *parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(false);
}

void TImage::SetPicture(const QPixmap &picture) {
    // Assigning keeps the address of FPicture, which borrowers hold on to.
    FPicture = picture;
    setPixmap(FPicture);
}

void TImage::paintEvent(QPaintEvent *event) {
    const QPixmap shown = pixmap();
    const qreal ratio = devicePixelRatio();
    // Unscaled, or nothing to scale: the label paints as it always has.
    if (shown.isNull() || ratio == shown.devicePixelRatio()) {
        QLabel::paintEvent(event);
        return;
    }
    if (shown.cacheKey() != FSharpKey || ratio != FSharpRatio) {
        FSharp = SharpPixmap(shown, ratio);
        FSharpKey = shown.cacheKey();
        FSharpRatio = ratio;
    }
    QPixmap picture = FSharp;
    if (!isEnabled()) {
        QStyleOption option;
        option.initFrom(this);
        picture = style()->generatedIconPixmap(QIcon::Disabled, picture, &option);
    }
    // As the label draws its picture, but never smoothed.
    QPainter painter(this);
    drawFrame(&painter);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    style()->drawItemPixmap(&painter, contentsRect(), static_cast<int>(alignment()), picture);
}
