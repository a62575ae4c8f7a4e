// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// Runs without a notification area (see CMakeLists.txt).
#include "Exception.h"
#include "TrayIcon.h"

#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(NoTray, IconFailsWithTheShellNotificationMessage) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "run without a notification area";
    QWidget window;
    try {
        TTrayIcon tray(&window, QIcon());
        ADD_FAILURE() << "the icon was created";
    } catch (const TNoNotificationArea &error) {
        // Its own type, so that the entry point can add the advice to the box.
        EXPECT_STREQ(error.what(), "Cannot create Shell Notification Icon");
        // What to do on each kind of desktop that has no notification area of its own.
        for (const char *remedy : {"gnome-shell-extension-appindicator", "waybar"}) {
            EXPECT_TRUE(TNoNotificationArea::Advice().contains(remedy)) << remedy;
        }
    }
    EXPECT_TRUE(window.findChildren<QObject *>().isEmpty()) << "the failed icon left something";
}

} // namespace
