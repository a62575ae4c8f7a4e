// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Exception.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QTimer;

// Raised when no notification area can take the icon.
class TNoNotificationArea : public Exception {
public:
    TNoNotificationArea();
    // What the user can do about it, in a sentence or two.
    static QString Advice();
};

// The notification-area icon of a window. It is shown while the window lives, carries a
// hint (tool tip), restores and raises the window on a left click, and while the window is
// minimised the window has no task-bar entry, only this icon. Its context menu offers
// "Restore" (the left click's) and "Quit", which closes the window as its close button does.
class TTrayIcon : public QObject {
    Q_OBJECT
public:
    // Throws TNoNotificationArea ("Cannot create Shell Notification Icon") when no
    // notification area can take the icon.
    TTrayIcon(QWidget *window, const QIcon &icon);
    ~TTrayIcon() override;

    // Replaces the hint at once; a hint of 64 characters or more is ignored and the
    // previous one kept.
    void SetHint(const QString &hint);
    QString Hint() const { return FHint; }

    // What a left click on the icon does: restore the window and bring it to the front.
    void Restore();
    // What "Quit" does: close the window, through its own close handling.
    void Quit();

    QSystemTrayIcon *Icon() const { return FIcon; }
    QMenu *Menu() const { return FMenu.get(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void HideIfMinimised();
    void AddMenu();

    QWidget *FWindow;
    // The window is compared with in eventFilter() also while it is being destroyed, so
    // the guard holds it as what it is to the end: a QObject.
    QPointer<QObject> FWindowGuard;
    QSystemTrayIcon *FIcon = nullptr;
    // Runs while the window comes back from the icon: a minimised state reported meanwhile is
    // looked at again when it ends.
    QTimer *FComingBack = nullptr;
    // A menu is a window of its own, so it has no parent; the icon only points at it.
    std::unique_ptr<QMenu> FMenu;
    QString FHint;
};
