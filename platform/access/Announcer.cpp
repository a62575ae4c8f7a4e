// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class TAnnouncerAccessible : public QAccessibleWidget {
public:
    explicit TAnnouncerAccessible(TAnnouncer *announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return static_cast<const TAnnouncer *>(object())->Text();
        }
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface *AnnouncerAccessible(const QString &className, QObject *object) {
    if (className == QLatin1String("TAnnouncer") && object != nullptr) {
        return new TAnnouncerAccessible(static_cast<TAnnouncer *>(object));
    }
    return nullptr;
}

} // namespace

TAnnouncer::TAnnouncer(QWidget *parent) : QWidget(parent) {
    // Qt keeps each factory once, however often it is installed.
    QAccessible::installFactory(AnnouncerAccessible);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    // Never on the screen, nor among what a screen reader's review of the window finds; it is
    // told of each announcement as of a notification that shows.
    hide();
}

void TAnnouncer::Announce(const QString &text) {
    if (!QAccessible::isActive()) {
        return;
    }
    // A new text is told as a new name before the show: a reader that keeps the names it has
    // read (Orca 48, through the cache of its AT-SPI library) would otherwise speak the text
    // it read at the first show for every one after it. Orca 43 asks afresh at each show, and
    // speaks a name change only of the control with the focus.
    if (text != FText) {
        FText = text;
        QAccessibleEvent named(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
    }
    // Shown anew to the screen reader, which then reads the text.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
