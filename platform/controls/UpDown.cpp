// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "UpDown.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <limits>

namespace {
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
// The edit's property that names its up-down control.
constexpr const char *UpDownProperty = "varnholtUpDown";

// Screen readers see the buddy edit as what the pair is: a spin button whose value is the
// position, from Min to Max, rather than a read-only text. Each step is told as a new value.
// The edit's text is the value's own, so no text is offered besides.
class TSpinButtonAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TSpinButtonAccessible(QLineEdit *edit)
        : QAccessibleWidget(edit, QAccessible::SpinBox) {}

    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface *>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override {
        const TUpDown *upDown = UpDown();
        return upDown != nullptr ? QVariant(int{upDown->Position()}) : QVariant();
    }
    void setCurrentValue(const QVariant &value) override {
        if (TUpDown *upDown = UpDown()) {
            upDown->SetPosition(value.toInt());
        }
    }
    QVariant maximumValue() const override {
        const TUpDown *upDown = UpDown();
        return upDown != nullptr ? QVariant(int{std::max(upDown->Min(), upDown->Max())})
                                 : QVariant();
    }
    QVariant minimumValue() const override {
        const TUpDown *upDown = UpDown();
        return upDown != nullptr ? QVariant(int{std::min(upDown->Min(), upDown->Max())})
                                 : QVariant();
    }
    QVariant minimumStepSize() const override {
        const TUpDown *upDown = UpDown();
        return upDown != nullptr ? QVariant(upDown->Increment()) : QVariant();
    }

private:
    TUpDown *UpDown() const {
        return qobject_cast<TUpDown *>(object()->property(UpDownProperty).value<QObject *>());
    }
};

QAccessibleInterface *SpinButtonAccessible(const QString &className, QObject *object) {
    if (className != QLatin1String("QLineEdit") || object == nullptr ||
        !object->property(UpDownProperty).isValid()) {
        return nullptr;
    }
    return new TSpinButtonAccessible(static_cast<QLineEdit *>(object));
}

// Drops what Qt made of the edit for screen readers before (it does so for any change of the
// edit, also while no screen reader listens), so that it is asked anew.
void ForgetAccessible(QLineEdit *edit) {
    if (QAccessibleInterface *known = QAccessible::queryAccessibleInterface(edit)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    }
}

} // namespace

TUpDown::TUpDown(QWidget *parent)
    : QWidget(parent), FUp(MakeArrow(this, Qt::UpArrow)), FDown(MakeArrow(this, Qt::DownArrow)) {
    // Qt keeps each factory once, however often it is installed.
    QAccessible::installFactory(SpinButtonAccessible);
    connect(FUp, &QToolButton::clicked, this, &TUpDown::StepUp);
    connect(FDown, &QToolButton::clicked, this, &TUpDown::StepDown);
}

void TUpDown::SetAssociate(QLineEdit *edit) {
    if (QLineEdit *old = Associate()) {
        old->removeEventFilter(this);
        old->setProperty(UpDownProperty, QVariant());
        ForgetAccessible(old);
    }
    FAssociate = edit;
    FAssociateGuard = edit;
    if (edit) {
        edit->installEventFilter(this);
        edit->setProperty(UpDownProperty, QVariant::fromValue(static_cast<QObject *>(this)));
        ForgetAccessible(edit);
    }
}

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
        // A screen reader hears the step as the spin button's new value.
        QAccessibleValueChangeEvent changed(edit, int{FPosition});
        QAccessible::updateAccessibility(&changed);
    }
}

bool TUpDown::eventFilter(QObject *watched, QEvent *event) {
    if (watched == FAssociateGuard.data() && FArrowKeys && event->type() == QEvent::KeyPress &&
        isEnabled()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up) {
            StepUp();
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
    const int upHeight = height() / 2;
    FUp->setGeometry(0, 0, width(), upHeight);
    FDown->setGeometry(0, upHeight, width(), height() - upHeight);
}
