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
        EXPECT_TRUE(TNoNotificationArea::Advice().contains("gnome-shell-extension-appindicator"));
    }
    EXPECT_TRUE(window.findChildren<QObject *>().isEmpty()) << "the failed icon left something";
}

} // namespace
