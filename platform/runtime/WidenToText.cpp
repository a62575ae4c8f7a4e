// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "WidenToText.h"

#include <QCheckBox>
#include <QLabel>
#include <QWidget>

// Goes through the labels and then the check boxes at any depth below the panel, and resizes those
// narrower than their size hint, leaving height and position as they are; nothing shrinks.
void WidenToText(QWidget *panel) {
    const auto labels = panel->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        // A label without text has nothing that could be cut off.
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
