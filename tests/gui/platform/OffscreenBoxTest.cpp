// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// Where there is no screen to show a box on (the offscreen platform, see CMakeLists.txt), an
// error box only writes its line to standard error, and the program goes on as after OK.
#include "Exception.h"
#include "StandardStreams.h"
#include "TestSupport.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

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

// The writer that tells of memory that ran out: the same UTF-8 as Qt writes, on one line; a
// lone surrogate, which has no UTF-8, as the replacement character.
TEST(StandardError, WritesUtf8WithoutLineBreaks) {
    struct TCase {
        QString Text;
        std::string Written;
    };
    const TCase cases[] = {
        {QStringLiteral("std::bad_alloc."), "std::bad_alloc."},
        {QString::fromUtf8("Größe \xE2\x80\x94 \xE7\x9B\xA4 \xF0\x9F\x91\x91"),
         "Größe \xE2\x80\x94 \xE7\x9B\xA4 \xF0\x9F\x91\x91"},
        {QStringLiteral("first\nsecond\tthird\r"), "first second third "},
        {QString(QChar(0xD83D)) + QLatin1Char('x'), "\xEF\xBF\xBDx"},
    };
    for (const TCase &check : cases) {
        testing::internal::CaptureStderr();
        WriteToStandardError(QStringView(check.Text));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), check.Written) << check.Written;
    }
    // UTF-8 as it comes (an exception's text) passes as it is, but for its control characters.
    testing::internal::CaptureStderr();
    WriteToStandardError("caf\xC3\xA9\nau lait\x1B[0m");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "caf\xC3\xA9 au lait [0m");
}

} // namespace
