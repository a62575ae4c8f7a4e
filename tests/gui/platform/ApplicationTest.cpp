// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "Application.h"
#include "Exception.h"
#include "TestSupport.h"

#include <QPainter>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Drives the global Application object's failure reporting and its message pump, and checks what
// the user sees and what reaches standard error. A TBoxCatcher set up before the failing step
// records the message boxes, so a test can read their title, text and buttons afterwards. The
// parameterised suites cover wording. The later tests let failures escape from a handler under
// CallHandler and from plain event delivery, then show that handling goes on. The last ones check
// how far a single ProcessMessages call gets with posted events and repaints.
struct TBoxTextCase {
    const char *Message;
    const char *Shown;
};

class ErrorBoxText : public testing::TestWithParam<TBoxTextCase> {};

TEST_P(ErrorBoxText, AddsAFullStopOnlyWhereOneIsMissing) {
    TBoxCatcher catcher;
    // ShowException also writes to standard error. Capturing keeps that line out of the test
    // output, and it is dropped because this suite looks only at the box.
    testing::internal::CaptureStderr();
    Application->ShowException(QString::fromUtf8(GetParam().Message));
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(catcher.Boxes().size(), 1u);
    EXPECT_EQ(catcher.Boxes().front().Text, QString::fromUtf8(GetParam().Shown));
}

// Only the last character decides: "a.b" has a stop inside and still gets one, and "trailing blank
// " gets its stop after the blank, untrimmed. An empty message stays empty instead of becoming a
// lone stop.
INSTANTIATE_TEST_SUITE_P(Messages, ErrorBoxText,
                         testing::Values(TBoxTextCase{"x", "x."}, TBoxTextCase{"x.", "x."},
                                         TBoxTextCase{"", ""}, TBoxTextCase{".", "."},
                                         TBoxTextCase{"a.b", "a.b."},
                                         TBoxTextCase{"trailing blank ", "trailing blank ."},
                                         TBoxTextCase{"Cannot create Shell Notification Icon",
                                                      "Cannot create Shell Notification Icon."}));

// The title comes from the executable's name, so renaming the test program means changing the
// expected text here.
TEST(ApplicationTitle, IsTheProgramFileName) {
    EXPECT_EQ(Application->Title(), QStringLiteral("platform_gui_tests"));
}

struct TShownCase {
    const char *Name;
    // A call rather than a message, so that each case can pick its own form of ShowException: an
    // exception pointer, a string, or an added informative text.
    std::function<void()> Show;
    const char *Text;
    const char *InformativeText;
    // What standard error gets, after the title and a colon.
    const char *Line;
};

class ShowException : public testing::TestWithParam<TShownCase> {};

TEST_P(ShowException, ShowsTheStandardErrorBoxAndWritesItsLine) {
    TBoxCatcher catcher;
    testing::internal::CaptureStderr();
    GetParam().Show();
    const std::string written = testing::internal::GetCapturedStderr();
    ASSERT_EQ(catcher.Boxes().size(), 1u);
    const TSeenBox &box = catcher.Boxes().front();
    EXPECT_EQ(box.Title, Application->Title());
    EXPECT_EQ(box.Text, QString::fromUtf8(GetParam().Text));
    EXPECT_EQ(box.InformativeText, QString::fromUtf8(GetParam().InformativeText));
    EXPECT_EQ(box.Icon, QMessageBox::Critical);
    EXPECT_EQ(box.ButtonCount, 1);
    EXPECT_TRUE(box.HasOk);
    // The blank after the colon belongs to Line, not to this sum, because a null exception gives
    // just the title, a colon and the line end.
    EXPECT_EQ(written, Application->Title().toStdString() + ":" + GetParam().Line + "\n");
}

// Name becomes part of the test's name, so it must be unique here and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Failures, ShowException,
    testing::Values(
        TShownCase{"StdException",
                   [] {
                       const std::runtime_error error("Disk on fire");
                       Application->ShowException(&error);
                   },
                   "Disk on fire.", "", " Disk on fire."},
        TShownCase{"OwnException",
                   [] {
                       const Exception error("Cannot create Shell Notification Icon");
                       Application->ShowException(&error);
                   },
                   "Cannot create Shell Notification Icon.", "",
                   " Cannot create Shell Notification Icon."},
        TShownCase{"WithInformativeText",
                   [] {
                       // The box keeps the line break of the informative text, while standard
                       // error gets message and informative text joined on one line, with a blank
                       // for the break.
                       const Exception error("No tray");
                       Application->ShowException(&error, QStringLiteral("Get one.\nThen retry."));
                   },
                   "No tray.", "Get one.\nThen retry.", " No tray. Get one. Then retry."},
        TShownCase{"Message", [] { Application->ShowException(QStringLiteral("Done.")); }, "Done.",
                   "", " Done."},
        TShownCase{"NoException", [] { Application->ShowException(nullptr); }, "", "", ""},
        TShownCase{"LinesBecomeOne",
                   [] { Application->ShowException(QStringLiteral("first\n  second")); },
                   "first\n  second.", "", " first second."},
        TShownCase{"MarkupStaysText",
                   [] { Application->ShowException(QStringLiteral("<b>bold</b>")); },
                   "<b>bold</b>.", "", " <b>bold</b>."}),
    [](const testing::TestParamInfo<TShownCase> &param) { return std::string(param.param.Name); });

// A button whose click handler fails, connected the way the window connects its handlers.
TEST(CallHandler, ShowsWhatEscapesAClickHandlerAndTheLoopGoesOn) {
    QPushButton button;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] {
        // CallHandler sits inside the slot, so the exception is caught before it can unwind
        // through Qt's signal code. The first click raises the count to 1 and throws; the second
        // makes it 2 and passes quietly, which gives two clicks but one box.
        Application->CallHandler([&clicks] {
            if (++clicks == 1) {
                throw std::runtime_error("Handler failed");
            }
        });
    });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    TBoxCatcher catcher;
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(catcher.Boxes().size(), 1u);
    EXPECT_EQ(catcher.Boxes()[0].Text, QStringLiteral("Handler failed."));
}

TEST(CallHandler, ShowsAnEmptyBoxForSomethingThatIsNoStdException) {
    TBoxCatcher catcher;
    // An int carries no message, so the box has no text, but it must still appear: the failure is
    // not swallowed.
    Application->CallHandler([] { throw 42; });
    ASSERT_EQ(catcher.Boxes().size(), 1u);
    EXPECT_EQ(catcher.Boxes()[0].Text, QString());
}

// Counts the events it gets; throws on the ones it is told to.
class TReceiver : public QObject {
public:
    // Qt leaves the types from QEvent::User upwards to applications, so these three cannot be
    // mistaken for its own events.
    static constexpr QEvent::Type Plain = QEvent::User;
    static constexpr QEvent::Type Failing = static_cast<QEvent::Type>(QEvent::User + 1);
    static constexpr QEvent::Type Chained = static_cast<QEvent::Type>(QEvent::User + 2);

    // Counts Plain and Chained events. A Failing one throws before it could be counted.
    int Handled = 0;

    bool event(QEvent *event) override {
        if (event->type() == Failing) {
            throw Exception("Event handler failed");
        }
        if (event->type() == Chained) {
            ++Handled;
            // postEvent takes ownership of the new event and only queues it, so it is handled
            // after this one returns and behind what is already waiting.
            QCoreApplication::postEvent(this, new QEvent(Plain));
            return true;
        }
        if (event->type() == Plain) {
            ++Handled;
            return true;
        }
        return QObject::event(event);
    }
};

TEST(NotifyBackstop, ShowsAnExceptionThatEscapesAnEventHandlerAndGoesOn) {
    TReceiver receiver;
    TBoxCatcher catcher;
    // The failing event goes first: the count of 1 then proves that the queue was still worked off
    // after the exception.
    QCoreApplication::postEvent(&receiver, new QEvent(TReceiver::Failing));
    QCoreApplication::postEvent(&receiver, new QEvent(TReceiver::Plain));
    Application->ProcessMessages();
    EXPECT_EQ(receiver.Handled, 1);
    ASSERT_EQ(catcher.Boxes().size(), 1u);
    EXPECT_EQ(catcher.Boxes()[0].Text, QStringLiteral("Event handler failed."));
}

TEST(ProcessMessages, HandlesPostedEventsAndWhatTheyPost) {
    TReceiver receiver;
    QCoreApplication::postEvent(&receiver, new QEvent(TReceiver::Chained));
    QCoreApplication::postEvent(&receiver, new QEvent(TReceiver::Plain));
    Application->ProcessMessages();
    // One for Chained, one for the Plain posted here and one for the Plain that Chained posted. A
    // pump that took only what was queued at its start would stop at 2.
    EXPECT_EQ(receiver.Handled, 3);
}

TEST(ProcessMessages, PaintsWhatWasInvalidated) {
    TPaintCounter widget;
    widget.resize(100, 100);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    // The first paint has to be over before the count is noted, or it could pass for the one that
    // update() asks for.
    ASSERT_TRUE(WaitUntil([&] { return widget.Paints > 0; }));
    const int before = widget.Paints;
    // update() only schedules a repaint, so the higher count must come from the ProcessMessages
    // call that follows.
    widget.update();
    Application->ProcessMessages();
    EXPECT_GT(widget.Paints, before);
}

} // namespace
