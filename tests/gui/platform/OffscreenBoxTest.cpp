// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// Where there is no screen to show a box on (the offscreen platform, see CMakeLists.txt), an
// error box only writes its line to standard error, and the program goes on as after OK.
#include "Exception.h"
#include "TestSupport.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(OffscreenErrorBox, WritesItsLineAndGoesOnWithoutABox) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    TBoxCatcher catcher;
    testing::internal::CaptureStderr();
    const Exception error("Cannot create Shell Notification Icon");
    Application->ShowException(&error, QStringLiteral("Get a notification area."));
    Application->CallHandler([] { throw std::runtime_error("Handler failed"); });
    const std::string written = testing::internal::GetCapturedStderr();
    // Long enough for the catcher to have seen a box, had one been shown.
    QTest::qWait(50);
    EXPECT_TRUE(catcher.Boxes().empty());
    const std::string title = Application->Title().toStdString();
    EXPECT_EQ(written, title +
                           ": Cannot create Shell Notification Icon. Get a notification area.\n" +
                           title + ": Handler failed.\n");
}

} // namespace
