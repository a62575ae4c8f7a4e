// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "StatusPanel.h"

#include <QPaintEvent>
#include <QPainter>

TStatusPanel::TStatusPanel(QWidget *parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setIndent(0);
    setMargin(0);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TStatusPanel::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    // A new text repaints the inside of the frame alone (QLabel asks for its contents
    // rectangle): the frame is drawn only where the repaint reaches it.
    if (!contentsRect().contains(event->region().boundingRect())) {
        drawFrame(&painter);
    }
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(
        contentsRect().adjusted(1, 0, -1, 0),
        static_cast<int>(alignment()) | Qt::TextSingleLine | Qt::TextIncludeTrailingSpaces, text());
}
