#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QSystemTrayIcon;

// The notification-area icon of a window. It is shown while the window lives, carries a
// hint (tool tip), restores and raises the window on a left click, and while the window is
// minimised the window has no task-bar entry, only this icon.
class TTrayIcon : public QObject {
    Q_OBJECT
public:
    // Throws Exception("Cannot create Shell Notification Icon") when no notification area
    // can take the icon.
    TTrayIcon(QWidget *window, const QIcon &icon);
    ~TTrayIcon() override;

    // Replaces the hint at once; a hint of 64 characters or more is ignored and the
    // previous one kept.
    void SetHint(const QString &hint);
    QString Hint() const { return FHint; }

    // What a left click on the icon does: restore the window and bring it to the front.
    void Restore();

    QSystemTrayIcon *Icon() const { return FIcon; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void HideIfMinimised();

    QWidget *FWindow;
    // The window is compared with in eventFilter() also while it is being destroyed, so
    // the guard holds it as what it is to the end: a QObject.
    QPointer<QObject> FWindowGuard;
    QSystemTrayIcon *FIcon = nullptr;
    QString FHint;
};
