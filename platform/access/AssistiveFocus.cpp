// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "AssistiveFocus.h"

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace {

// Keeps one list of widgets for the whole program and switches their focus policy as accessibility
// goes on or off. TabStopWhileAssisted adds a widget and applies the current state to it at once;
// Qt's activation callback then applies each later change to the whole list.
class TAssistiveFocus : public QAccessible::ActivationObserver {
public:
    TAssistiveFocus() : FActive(QAccessible::isActive()) {
        QAccessible::installActivationObserver(this);
    }
    ~TAssistiveFocus() override { QAccessible::removeActivationObserver(this); }
    TAssistiveFocus(const TAssistiveFocus &) = delete;
    TAssistiveFocus &operator=(const TAssistiveFocus &) = delete;

    void Add(QWidget *widget) {
        FWidgets.removeAll(nullptr);
        FWidgets.append(widget);
        Apply(widget, FActive);
    }

    // Qt's accessibility bridge tells when it goes on or off (so do tests, standing in for it).
    void accessibilityActiveChanged(bool active) override {
        FActive = active;
        // Apply dereferences its widget untested, so the null entries that destroyed widgets leave
        // behind must go before the loop.
        FWidgets.removeAll(nullptr);
        for (const QPointer<QWidget> &widget : std::as_const(FWidgets)) {
            Apply(widget, active);
        }
    }

private:
    static void Apply(QWidget *widget, bool active) {
        widget->setFocusPolicy(active ? Qt::TabFocus : Qt::NoFocus);
    }

    bool FActive;
    QList<QPointer<QWidget>> FWidgets;
};

TAssistiveFocus &Focus() {
    // Built on the first call, so the observer is installed only once a widget is added.
    static TAssistiveFocus focus;
    return focus;
}

} // namespace

void TabStopWhileAssisted(QWidget *widget) {
    Focus().Add(widget);
}
