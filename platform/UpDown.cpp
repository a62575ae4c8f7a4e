// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <limits>

namespace {
// Keeps a 16-bit position within two limits and shows it as a number in an associated line edit.
// Arrow-button clicks and the Up and Down keys caught by an event filter on that edit both end in
// Step, which moves the position and writes it out. Values pass from the position to the edit;
// text typed there is not read back here.
std::int16_t ToInt16(int value) {
    return static_cast<std::int16_t>(std::clamp<int>(
        value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

QToolButton *MakeArrow(QWidget *parent, Qt::ArrowType arrow) {
    auto *button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // The edit keeps the focus, so that the arrow keys go on working after a click.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

TUpDown::TUpDown(QWidget *parent)
    : QWidget(parent), FUp(MakeArrow(this, Qt::UpArrow)), FDown(MakeArrow(this, Qt::DownArrow)) {
    connect(FUp, &QToolButton::clicked, this, &TUpDown::StepUp);
    connect(FDown, &QToolButton::clicked, this, &TUpDown::StepDown);
}

void TUpDown::SetAssociate(QLineEdit *edit) {
    if (QLineEdit *old = Associate()) {
        old->removeEventFilter(this);
    }
    FAssociate = edit;
    FAssociateGuard = edit;
    if (edit) {
        edit->installEventFilter(this);
    }
}

// The limits may stand in either order, so they are sorted before clamping: std::clamp is
// undefined when its low bound exceeds its high one. The edit's text is not rewritten here.
void TUpDown::SetMin(int value) {
    FMin = ToInt16(value);
    FPosition = std::clamp(FPosition, std::min(FMin, FMax), std::max(FMin, FMax));
}

void TUpDown::SetMax(int value) {
    FMax = ToInt16(value);
    FPosition = std::clamp(FPosition, std::min(FMin, FMax), std::max(FMin, FMax));
}

void TUpDown::SetPosition(int value) {
    FPosition = ToInt16(std::clamp<int>(value, std::min(FMin, FMax), std::max(FMin, FMax)));
    WritePosition();
}

void TUpDown::StepUp() {
    Step(FIncrement);
}

void TUpDown::StepDown() {
    Step(-FIncrement);
}

void TUpDown::Step(int delta) {
    const int low = std::min(FMin, FMax);
    const int high = std::max(FMin, FMax);
    // The sum is an int, so a step past the 16-bit range is still seen as out of bounds. With
    // limits 0 and 10, position 9 and delta 3 give 12, which becomes 0 when wrapping and 10
    // otherwise; the overshoot is not carried over.
    int next = FPosition + delta;
    if (next > high) {
        next = FWrap ? low : high;
    } else if (next < low) {
        next = FWrap ? high : low;
    }
    if (next == FPosition) {
        return;
    }
    FPosition = static_cast<std::int16_t>(next);
    WritePosition();
}

void TUpDown::WritePosition() {
    QLineEdit *edit = Associate();
    if (!edit) {
        return;
    }
    const QString text = QString::number(FPosition);
    // setText runs the edit's change handler only when the text really changes.
    if (edit->text() != text) {
        edit->setText(text);
    }
}

bool TUpDown::eventFilter(QObject *watched, QEvent *event) {
    if (watched == FAssociateGuard.data() && FArrowKeys && event->type() == QEvent::KeyPress &&
        isEnabled()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up) {
            StepUp();
            // Consumes the key even when the position is at its limit, so the edit does not handle
            // it too.
            return true;
        }
        if (key == Qt::Key_Down) {
            StepDown();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TUpDown::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // With an odd height the lower button gets the spare pixel: 21 splits into 10 and 11.
    const int upHeight = height() / 2;
    FUp->setGeometry(0, 0, width(), upHeight);
    FDown->setGeometry(0, upHeight, width(), height() - upHeight);
}
