// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "TrayIcon.h"

#include "Application.h"
#include "Exception.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

namespace {
// The longest hint the notification area takes, counted with its terminating zero.
constexpr qsizetype HintCapacity = 64;
// How long a window brought back from the icon is given to be shown before a minimised state
// takes it to the icon again: sway 1.10 maps an X window it had minimised straight into the
// iconic state again, and takes that back only once it has focused the window, some tens of
// milliseconds later.
constexpr int ComingBackMs = 1000;

QIcon IconOrFallback(const QIcon &icon, const QWidget *window) {
    if (!icon.isNull()) {
        return icon;
    }
    if (window && !window->windowIcon().isNull()) {
        return window->windowIcon();
    }
    // An icon without a picture would not be shown at all; a plain square still is.
    QPixmap square(16, 16);
    square.fill(Qt::darkGray);
    return QIcon(square);
}

// Runs what the user asked of the icon at the application's handler boundary, when there is
// an application object to show a fault.
template <class THandler> void AtHandlerBoundary(THandler handler) {
    if (Application) {
        Application->CallHandler(handler);
    } else {
        handler();
    }
}
} // namespace

TNoNotificationArea::TNoNotificationArea() : Exception("Cannot create Shell Notification Icon") {}

QString TNoNotificationArea::Advice() {
    return QStringLiteral(
        "This desktop shows no notification-area icons. On GNOME, install the AppIndicator "
        "extension (Debian package gnome-shell-extension-appindicator), switch it on in "
        "Extensions and log in again; on sway and other window managers whose bar shows no tray, "
        "run waybar with its tray module (Debian package waybar).");
}

TTrayIcon::TTrayIcon(QWidget *window, const QIcon &icon)
    : QObject(window), FWindow(window), FWindowGuard(window) {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        throw TNoNotificationArea();
    }
    FIcon = new QSystemTrayIcon(IconOrFallback(icon, window), this);
    FComingBack = new QTimer(this);
    FComingBack->setSingleShot(true);
    FComingBack->setInterval(ComingBackMs);
    connect(FComingBack, &QTimer::timeout, this, &TTrayIcon::HideIfMinimised);
    connect(FIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason != QSystemTrayIcon::Trigger) {
                    return;
                }
                AtHandlerBoundary([this] { Restore(); });
            });
    AddMenu();
    if (FWindow) {
        FWindow->installEventFilter(this);
    }
    FIcon->show();
}

TTrayIcon::~TTrayIcon() {
    if (FIcon) {
        FIcon->setContextMenu(nullptr);
        FIcon->hide();
    }
}

void TTrayIcon::AddMenu() {
    FMenu = std::make_unique<QMenu>();
    const QAction *restore = FMenu->addAction(QStringLiteral("Restore"));
    const QAction *quit = FMenu->addAction(QStringLiteral("Quit"));
    connect(restore, &QAction::triggered, this,
            [this] { AtHandlerBoundary([this] { Restore(); }); });
    connect(quit, &QAction::triggered, this, [this] { AtHandlerBoundary([this] { Quit(); }); });
    FIcon->setContextMenu(FMenu.get());
}

void TTrayIcon::SetHint(const QString &hint) {
    if (hint.size() >= HintCapacity) {
        return;
    }
    FHint = hint;
    FIcon->setToolTip(hint);
}

void TTrayIcon::Restore() {
    if (!FWindowGuard) {
        return;
    }
    if (!FWindow->isVisible()) {
        FComingBack->start();
    }
    FWindow->setWindowState(FWindow->windowState() & ~Qt::WindowMinimized);
    FWindow->show();
    FWindow->raise();
    FWindow->activateWindow();
}

void TTrayIcon::Quit() {
    // The window's own close: its close handler runs, and a run on the stack unwinds as it
    // does for the close button.
    if (FWindowGuard) {
        FWindow->close();
    }
}

void TTrayIcon::HideIfMinimised() {
    if (!FWindowGuard || !FWindow->isMinimized() || !FWindow->isVisible()) {
        return;
    }
    // Withdrawn straight from the iconic state, a window is not reliably forgotten by the
    // window manager (it may map it again, or keep it iconic for the next map); withdrawn
    // from the normal state it is. So the window leaves the minimised state first, then goes.
    FWindow->setWindowState(FWindow->windowState() & ~Qt::WindowMinimized);
    FWindow->hide();
}

bool TTrayIcon::eventFilter(QObject *watched, QEvent *event) {
    if (watched == FWindowGuard.data() && event->type() == QEvent::WindowStateChange &&
        FWindow->isMinimized() && !FComingBack->isActive()) {
        // Hiding from inside the state change would fight the window manager's own
        // handling of it; do it once that is over.
        QTimer::singleShot(0, this, &TTrayIcon::HideIfMinimised);
    }
    return QObject::eventFilter(watched, event);
}
