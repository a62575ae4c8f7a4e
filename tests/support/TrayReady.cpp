// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// Exits 0 when a notification area can take an icon now, 1 when not: the same question the
// program asks before it creates its icon. A notification-area host that has just started
// may have its window up before it owns the tray selection; xvfb-run-test waits with this.
#include <QApplication>
#include <QSystemTrayIcon>

int main(int argc, char **argv) {
    const QApplication application(argc, argv);
    return QSystemTrayIcon::isSystemTrayAvailable() ? 0 : 1;
}
