// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// Each test here runs in a process of its own (see CMakeLists.txt): the first form created
// becomes the application's main form, and a terminated application stays terminated.
#include "Application.h"
#include "Exception.h"
#include "TestSupport.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QPointer>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Takes the application through creating forms, running its loop, closing and destroying. The test
// form notes in Log what happens to it and reads there how to answer a close. Run() blocks until
// the application is terminated, so tests that need it queue their steps with Later beforehand,
// and one of those steps must get a close accepted or Run() would not return. A closed form stays
// alive and visible until DestroyForms.
class TTestForm;
// Declared ahead of the class because the form's constructor compares this pointer with its own
// address.
TTestForm *TestForm = nullptr;

struct TFormLog {
    bool ReferenceSetInConstructor = false;
    int Closes = 0;
    bool AcceptClose = true;
    bool ThrowInClose = false;
    std::vector<QString> Destroyed;
};
// Nothing resets it, so two tests in one process would share their counts and flags.
TFormLog Log;

class TTestForm : public QMainWindow {
public:
    explicit TTestForm(QWidget *owner) : QMainWindow(owner) {
        // True only if CreateForm stores the pointer before construction; a plain assignment from
        // new would store it afterwards.
        Log.ReferenceSetInConstructor = TestForm == this;
        resize(200, 100);
    }
    ~TTestForm() override { Log.Destroyed.push_back(objectName()); }

protected:
    void closeEvent(QCloseEvent *event) override {
        // Counted before the throw and the answer, so failed and refused closes count too.
        ++Log.Closes;
        if (Log.ThrowInClose) {
            throw Exception("Close handler failed");
        }
        event->setAccepted(Log.AcceptClose);
    }
};

class TFailingForm : public QWidget {
public:
    explicit TFailingForm(QWidget *owner) : QWidget(owner) {
        throw Exception("Cannot create Shell Notification Icon");
    }
};
TFailingForm *FailingForm = nullptr;

// Runs `step` from inside the message loop once Run() has shown the main form.
void Later(std::function<void()> step, int delay = 0) {
    // Going through CallHandler turns an exception from a step into a message box instead of
    // letting it out into the timer's delivery.
    QTimer::singleShot(delay, Application,
                       [step = std::move(step)] { Application->CallHandler(step); });
}

TEST(Lifecycle, CreateFormSetsTheReferenceBeforeTheConstructorRuns) {
    Application->CreateForm(TestForm);
    EXPECT_TRUE(Log.ReferenceSetInConstructor);
    EXPECT_EQ(Application->MainForm(), TestForm);
}

TEST(Lifecycle, FailedCreateFormLeavesTheReferenceNullAndPassesTheException) {
    try {
        Application->CreateForm(FailingForm);
        ADD_FAILURE() << "the constructor's exception did not pass";
    } catch (const Exception &error) {
        EXPECT_STREQ(error.what(), "Cannot create Shell Notification Icon");
        TBoxCatcher catcher;
        Application->ShowException(&error);
        ASSERT_EQ(catcher.Boxes().size(), 1u);
        EXPECT_EQ(catcher.Boxes()[0].Text,
                  QStringLiteral("Cannot create Shell Notification Icon."));
    }
    // The reference is set before the constructor runs, so a failure has to put it back to null,
    // or it would point at a form that never came to be.
    EXPECT_EQ(FailingForm, nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr);
}

// The way the close button's close comes in: through the form's window.
void CloseFromWindowManager(QWidget *form) {
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    // The form must have been shown, since it has no window handle before its native window
    // exists.
    QCloseEvent close;
    QCoreApplication::sendEvent(form->windowHandle(), &close);
}

void CloseEndsRunAndKeepsTheFormOnTheScreenUntilThen(void (*close)(QWidget *)) {
    Application->CreateForm(TestForm);
    // Turns null when the form is destroyed, where TestForm would be left dangling. That lets the
    // checks tell a living form from a destroyed one.
    QPointer<QWidget> form = TestForm;
    bool visibleAfterClose = false;
    Later([&] {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        close(form);
        visibleAfterClose = form->isVisible();
    });
    Application->Run();
    EXPECT_EQ(Log.Closes, 1);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(visibleAfterClose);
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    Application->DestroyForms();
    EXPECT_TRUE(form.isNull());
}

TEST(Lifecycle, CloseFromCodeEndsRunAndKeepsTheFormOnTheScreenUntilThen) {
    CloseEndsRunAndKeepsTheFormOnTheScreenUntilThen([](QWidget *form) { form->close(); });
}

TEST(Lifecycle, CloseFromWindowManagerEndsRunAndKeepsTheFormOnTheScreenUntilThen) {
    CloseEndsRunAndKeepsTheFormOnTheScreenUntilThen(CloseFromWindowManager);
}

TEST(Lifecycle, RefusedCloseDoesNotTerminate) {
    Application->CreateForm(TestForm);
    Log.AcceptClose = false;
    // Starts as true, the failing value, so the test cannot pass if the step never gets to set it.
    bool terminatedAfterRefusal = true;
    Later([&] {
        TestForm->close();
        terminatedAfterRefusal = Application->Terminated();
        Log.AcceptClose = true;
        TestForm->close();
    });
    Application->Run();
    EXPECT_FALSE(terminatedAfterRefusal);
    EXPECT_EQ(Log.Closes, 2);
}

TEST(Lifecycle, FailingCloseHandlerIsShownAndTheFormStays) {
    Application->CreateForm(TestForm);
    TBoxCatcher catcher;
    bool terminatedAfterFailure = true;
    bool visibleAfterFailure = false;
    Later([&] {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(TestForm));
        Log.ThrowInClose = true;
        TestForm->close();
        terminatedAfterFailure = Application->Terminated();
        visibleAfterFailure = TestForm->isVisible();
        Log.ThrowInClose = false;
        // The failed close left the application running, so a second, accepted one is needed to
        // end Run().
        TestForm->close();
    });
    Application->Run();
    EXPECT_FALSE(terminatedAfterFailure);
    EXPECT_TRUE(visibleAfterFailure);
    ASSERT_EQ(catcher.Boxes().size(), 1u);
    EXPECT_EQ(catcher.Boxes()[0].Text, QStringLiteral("Close handler failed."));
}

// A handler that pumps messages itself, as the search does: the close is handled inside
// it, and Run() ends only once the handler has returned.
TEST(Lifecycle, CloseHandledInsideAHandlerEndsRunAfterTheHandlerReturns) {
    Application->CreateForm(TestForm);
    bool handlerReturned = false;
    bool visibleWhileUnwinding = false;
    int passesAfterTerminate = 0;
    Later([&] {
        // The timer fires while the loop below pumps, so the close arrives with this handler still
        // on the stack.
        QTimer::singleShot(20, TestForm, [] { TestForm->close(); });
        while (!Application->Terminated()) {
            Application->ProcessMessages();
        }
        // The search would now unwind through a few more steps.
        for (; passesAfterTerminate < 5; ++passesAfterTerminate) {
            // Pumping after termination must still return, and must neither hide nor destroy the
            // form the handler may be using.
            Application->ProcessMessages();
        }
        visibleWhileUnwinding = TestForm->isVisible();
        handlerReturned = true;
    });
    Application->Run();
    EXPECT_TRUE(handlerReturned);
    EXPECT_TRUE(visibleWhileUnwinding);
    EXPECT_EQ(passesAfterTerminate, 5);
}

TEST(Lifecycle, ExceptionInTheLoopIsShownAndTheLoopGoesOn) {
    Application->CreateForm(TestForm);
    TBoxCatcher catcher;
    bool laterStepRan = false;
    Later([] { throw std::runtime_error("Step failed"); });
    // The delay of 50 ms puts this step after the failing one, so it shows that the loop survived,
    // and its close ends Run().
    Later(
        [&] {
            laterStepRan = true;
            TestForm->close();
        },
        50);
    Application->Run();
    EXPECT_TRUE(laterStepRan);
    ASSERT_EQ(catcher.Boxes().size(), 1u);
    EXPECT_EQ(catcher.Boxes()[0].Text, QStringLiteral("Step failed."));
}

TEST(Lifecycle, DestroyFormsDestroysTheMainFormLast) {
    Application->CreateForm(TestForm);
    TestForm->setObjectName(QStringLiteral("main"));
    TTestForm *second = nullptr;
    Application->CreateForm(second);
    second->setObjectName(QStringLiteral("second"));
    TTestForm *third = nullptr;
    Application->CreateForm(third);
    third->setObjectName(QStringLiteral("third"));
    EXPECT_EQ(Application->MainForm(), TestForm);
    delete second; // a form that went early is not destroyed twice
    Application->DestroyForms();
    // "second" is logged by the early delete, and only once. DestroyForms then adds "third" before
    // "main", although "main" was created first.
    EXPECT_EQ(Log.Destroyed, (std::vector<QString>{"second", "third", "main"}));
}

} // namespace
