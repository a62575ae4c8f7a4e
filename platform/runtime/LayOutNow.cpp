// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "LayOutNow.h"

#include <QCoreApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QWidget>

// Settles each widget's own layout and resize handling before recursing into its direct children,
// whose sizes may depend on it; child windows are left out, with everything below them.
void LayOutNow(QWidget *widget) {
    if (QLayout *layout = widget->layout()) {
        layout->activate();
    }
    QResizeEvent resize(widget->size(), widget->size());
    QCoreApplication::sendEvent(widget, &resize);
    const auto children = widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (!child->isWindow()) {
            LayOutNow(child);
        }
    }
}
