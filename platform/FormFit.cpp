// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "FormFit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QLayout>
#include <QResizeEvent>
#include <QWidget>

// Fits forms to the fonts and sizes at hand: registers substitute font families, widens labels and
// check boxes to their text, and carries out a widget tree's layout at once.
void UseStandInFonts() {
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma"),
                                QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica")});
}

// Covers nested controls too. Widths only grow and left edges stay: a label 60 wide that needs 75
// reaches 15 further right.
void WidenToText(QWidget *panel) {
    const auto labels = panel->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (!label->text().isEmpty() && label->width() < label->sizeHint().width()) {
            label->resize(label->sizeHint().width(), label->height());
        }
    }
    const auto boxes = panel->findChildren<QCheckBox *>();
    for (QCheckBox *box : boxes) {
        if (box->width() < box->sizeHint().width()) {
            box->resize(box->sizeHint().width(), box->height());
        }
    }
}

void LayOutNow(QWidget *widget) {
    if (QLayout *layout = widget->layout()) {
        layout->activate();
    }
    // A hidden widget gets its resize event only when shown, so one is sent here directly, with
    // old and new size equal. Parents go before children, whose sizes they may set.
    QResizeEvent resize(widget->size(), widget->size());
    QCoreApplication::sendEvent(widget, &resize);
    const auto children = widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (!child->isWindow()) {
            LayOutNow(child);
        }
    }
}
