// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "PacedPanelNames.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// The label's property that marks it as a panel named here.
constexpr const char *NamedPanelProperty = "varnholtNamedPanel";

// A status panel as screen readers see a label of plain text, but named by its text whatever
// its accessible name says: a read-only piece of static text, and a picture of nothing (Qt's
// own interface for labels offers one for every label).
class TStatusPanelAccessible : public QAccessibleWidget, public QAccessibleImageInterface {
public:
    explicit TStatusPanelAccessible(QLabel *panel)
        : QAccessibleWidget(panel, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return Panel()->text();
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType kind) override {
        if (kind == QAccessible::ImageInterface) {
            return static_cast<QAccessibleImageInterface *>(this);
        }
        return QAccessibleWidget::interface_cast(kind);
    }

    QString imageDescription() const override { return Panel()->toolTip(); }
    QSize imageSize() const override { return Panel()->pixmap().size(); }
    QPoint imagePosition() const override { return {}; }

private:
    QLabel *Panel() const { return static_cast<QLabel *>(widget()); }
};

// Asked for each class of the panel's, its own first.
QAccessibleInterface *StatusPanelAccessible(const QString & /*className*/, QObject *object) {
    auto *panel = qobject_cast<QLabel *>(object);
    if (panel != nullptr && panel->property(NamedPanelProperty).toBool()) {
        return new TStatusPanelAccessible(panel);
    }
    return nullptr;
}

// A new name tells screen readers of it (QWidget's own change event).
void Tell(QLabel *panel) {
    if (panel->accessibleName() != panel->text()) {
        panel->setAccessibleName(panel->text());
    }
}

} // namespace

TPacedPanelNames::TPacedPanelNames(QObject *parent) : QObject(parent) {
    // Qt keeps each factory once, however often it is installed.
    QAccessible::installFactory(StatusPanelAccessible);
    FTimer.setSingleShot(true);
    FTimer.setInterval(Interval);
    connect(&FTimer, &QTimer::timeout, this, &TPacedPanelNames::TellUntold);
}

void TPacedPanelNames::Add(QLabel *panel) {
    panel->setProperty(NamedPanelProperty, true);
    // Qt makes a control's accessible interface when it is first asked for, and a label asks
    // for its own as soon as its text is set: one made before the panel was named here is Qt's
    // label interface, which names a panel by its accessible name, and makes way.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(panel);
    if (made != nullptr && dynamic_cast<TStatusPanelAccessible *>(made) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    FPanels.removeAll(nullptr);
    FPanels.append(panel);
    Tell(panel);
}

void TPacedPanelNames::TextChanged(QLabel *panel) {
    if (!FPaced) {
        Tell(panel);
    } else if (!FTimer.isActive()) {
        FTimer.start();
    }
}

void TPacedPanelNames::SetPaced(bool paced) {
    if (paced == FPaced) {
        return;
    }
    FPaced = paced;
    if (!paced) {
        FTimer.stop();
        TellUntold();
    }
}

void TPacedPanelNames::TellUntold() {
    for (const QPointer<QLabel> &panel : std::as_const(FPanels)) {
        if (panel != nullptr) {
            Tell(panel);
        }
    }
}
