// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "ScreenCentre.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {

QPoint CentredTopLeft(const QWidget *window, QSize outerSize) {
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return window->pos();
    }
    const QRect area = screen->availableGeometry();
    return {area.x() + (area.width() - outerSize.width()) / 2,
            area.y() + (area.height() - outerSize.height()) / 2};
}

// Watches the window until its frame is known, then centres it by the frame.
class TFrameCentring : public QObject {
public:
    TFrameCentring(QWidget *window, QPoint placed)
        : QObject(window), FWindow(window), FPlaced(placed) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != FWindow || FWindow.isNull()) {
            return false;
        }
        const QEvent::Type type = event->type();
        if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show) {
            return false;
        }
        const QRect frame = FWindow->frameGeometry();
        if (frame.size() == FWindow->size()) {
            return false; // no frame yet (or none at all)
        }
        // The frame's top-left sits where the window was put: nobody has moved it since.
        if (frame.topLeft() == FPlaced) {
            FWindow->move(CentredTopLeft(FWindow, frame.size()));
        }
        // Once is enough; the object stays with the window and watches no more.
        FWindow->removeEventFilter(this);
        return false;
    }

private:
    QPointer<QWidget> FWindow;
    QPoint FPlaced;
};

} // namespace

void CentreOnScreen(QWidget *window) {
    const QPoint placed = CentredTopLeft(window, window->frameGeometry().size());
    window->move(placed);
    if (!window->isVisible()) {
        new TFrameCentring(window, placed);
    }
}
