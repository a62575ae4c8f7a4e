// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// ProcessMessages skips a pass that could find nothing. What arrives between two passes must
// still be handled by the next one: posted events (also from another thread, also deferred
// deletes that an inner level could not deliver), queued calls, update requests, X events read
// by the X connection's reader thread, and a timer that fell due. Where a skipped pass would
// be made up for within the millisecond anyway, the fixture stops the clock that bound is
// measured by, so that only what arrives can bring the pass.
#include "Application.h"
#include "DispatcherProbe.h"
#include "TestSupport.h"

#include <QAbstractEventDispatcher>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

// The clock of the longest skip: the program is linked with GNU ld's --wrap for
// QElapsedTimer::nsecsElapsed (CMakeLists.txt), so the application's reading of it comes here.
// While the clock stands, no time passes since the last full pass.
// clang-format off
qint64 RealNsecsElapsed(const QElapsedTimer *timer) __asm__("__real__ZNK13QElapsedTimer12nsecsElapsedEv");
qint64 SeamNsecsElapsed(const QElapsedTimer *timer) __asm__("__wrap__ZNK13QElapsedTimer12nsecsElapsedEv");
// clang-format on

namespace {
bool ClockStands = false;
} // namespace

qint64 SeamNsecsElapsed(const QElapsedTimer *timer) {
    return ClockStands ? 0 : RealNsecsElapsed(timer);
}

namespace {

// Where Qt's glib dispatcher is switched off, or the program is built without reading Qt's
// private state, the probe must not bind, and every pass is a full one (ctest runs these tests
// that way too).
bool ProbeShouldBind() {
    return VARNHOLT_QT_PRIVATE_READS && qEnvironmentVariableIsEmpty("QT_NO_GLIB");
}

// Passes until nothing is left: whatever the X server or the window manager sent lately is in.
// Without a bound probe, one full pass.
bool SettleToQuiet(const TDispatcherProbe &probe) {
    if (!probe.Bound()) {
        Application->ProcessMessages();
        return true;
    }
    QElapsedTimer clock;
    clock.start();
    while (!probe.Quiet()) {
        if (clock.elapsed() > 5000)
            return false;
        Application->ProcessMessages();
    }
    return true;
}

// Waits, handling nothing, until something wakes the dispatcher.
bool WaitForWake(const TDispatcherProbe &probe, int timeoutMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (probe.Quiet()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return true;
}

class TCounting : public QObject {
public:
    static constexpr QEvent::Type Kind = QEvent::Type(QEvent::User + 40);
    int Handled = 0;
    void Count() { ++Handled; }

protected:
    bool event(QEvent *event) override {
        if (event->type() == Kind) {
            ++Handled;
            return true;
        }
        return QObject::event(event);
    }
};

class MessagePass : public testing::Test {
protected:
    void SetUp() override {
        ClockStands = true;
        ASSERT_EQ(FProbe.Bound(), ProbeShouldBind());
        ASSERT_TRUE(SettleToQuiet(FProbe));
    }
    void TearDown() override { ClockStands = false; }

    TDispatcherProbe FProbe;
};

} // namespace

// The probe reads Qt's private counts; on a Qt that keeps them otherwise it does not bind, and
// the program falls back to a full pass every time. This fails then, to have it looked at.
TEST(DispatcherProbe, BindsToQtsGlibDispatcherAndSeesAWakeUp) {
    TDispatcherProbe probe;
    ASSERT_EQ(probe.Bound(), ProbeShouldBind())
        << "Qt " << qVersion() << ", dispatcher "
        << QAbstractEventDispatcher::instance()->metaObject()->className();
    if (!probe.Bound()) {
        EXPECT_FALSE(probe.Quiet());
        return;
    }
    ASSERT_TRUE(SettleToQuiet(probe));
    QAbstractEventDispatcher::instance()->wakeUp();
    EXPECT_FALSE(probe.Quiet());
    EXPECT_TRUE(SettleToQuiet(probe));
}

// Each arrival, made between two passes; after it the next pass must have handled it.
struct TArrival {
    const char *Name;
    std::function<void(TCounting &)> Make;
};

class Arrival : public MessagePass, public testing::WithParamInterface<TArrival> {};

TEST_P(Arrival, IsHandledByTheNextPass) {
    TCounting receiver;
    GetParam().Make(receiver);
    EXPECT_FALSE(FProbe.Quiet());
    Application->ProcessMessages();
    EXPECT_EQ(receiver.Handled, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Posted, Arrival,
    testing::Values(TArrival{"PostedEvent",
                             [](TCounting &r) {
                                 QCoreApplication::postEvent(&r, new QEvent(TCounting::Kind));
                             }},
                    TArrival{"EventPostedByAnotherThread",
                             [](TCounting &r) {
                                 std::thread([&r] {
                                     QCoreApplication::postEvent(&r, new QEvent(TCounting::Kind));
                                 }).join();
                             }},
                    TArrival{"QueuedCall",
                             [](TCounting &r) {
                                 QMetaObject::invokeMethod(
                                     &r, [&r] { r.Count(); }, Qt::QueuedConnection);
                             }},
                    TArrival{"QueuedCallFromAnotherThread",
                             [](TCounting &r) {
                                 std::thread([&r] {
                                     QMetaObject::invokeMethod(
                                         &r, [&r] { r.Count(); }, Qt::QueuedConnection);
                                 }).join();
                             }}),
    [](const testing::TestParamInfo<TArrival> &arrival) {
        return std::string(arrival.param.Name);
    });

TEST_F(MessagePass, PaintsAnUpdateRequestedBetweenTwoPasses) {
    TPaintCounter widget;
    widget.resize(60, 60);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    ASSERT_TRUE(WaitUntil([&] { return widget.Paints > 0; }));
    ASSERT_TRUE(SettleToQuiet(FProbe));
    const int before = widget.Paints;
    widget.update(10, 10, 5, 5);
    Application->ProcessMessages();
    EXPECT_EQ(widget.Paints, before + 1);
}

// A deferred delete made in a nested handler and passed over by a pass at that level (Qt
// deletes only once the level that asked for it has been left) wakes nothing when it is put
// back; the pass of the outer level must still find it.
class TDeleter : public QObject {
public:
    static constexpr QEvent::Type Outer = QEvent::Type(QEvent::User + 41);
    static constexpr QEvent::Type Inner = QEvent::Type(QEvent::User + 42);
    QPointer<QObject> Victim;
    bool GoneInside = true;
    bool GoneAfterOuterPass = false;

protected:
    bool event(QEvent *event) override {
        if (event->type() == Outer) {
            QEvent inner(Inner);
            QCoreApplication::sendEvent(this, &inner);
            Application->ProcessMessages();
            GoneAfterOuterPass = Victim.isNull();
            return true;
        }
        if (event->type() == Inner) {
            Victim->deleteLater();
            Application->ProcessMessages();
            GoneInside = Victim.isNull();
            return true;
        }
        return QObject::event(event);
    }
};

TEST_F(MessagePass, DeletesWhatANestedLevelLeftForIt) {
    TDeleter deleter;
    auto *victim = new QObject;
    deleter.Victim = victim;
    QEvent outer(TDeleter::Outer);
    QCoreApplication::sendEvent(&deleter, &outer);
    EXPECT_FALSE(deleter.GoneInside);
    EXPECT_TRUE(deleter.GoneAfterOuterPass);
    delete deleter.Victim.data();
}

// A real click, through the X server: the reader thread reads it and wakes the dispatcher;
// only those wake-ups bring passes here, and the click must come through them.
TEST_F(MessagePass, HandlesAClickThatTheXServerSent) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Click target"));
    window.setGeometry(200, 200, 160, 100);
    auto *button = new QPushButton(QStringLiteral("Press"), &window);
    button->setGeometry(20, 20, 120, 60);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return window.isActiveWindow(); }));
    ASSERT_TRUE(SettleToQuiet(FProbe));

    const QPoint target = button->mapToGlobal(button->rect().center());
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                   QString::number(target.x()), QString::number(target.y()),
                   QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(xdotool.waitForFinished(10000));
    ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();

    // Motion, crossing, press and release may come in several batches, each with its wake-up.
    QElapsedTimer clock;
    clock.start();
    while (clicks == 0 && clock.elapsed() < 10000) {
        if (WaitForWake(FProbe, 100))
            Application->ProcessMessages();
    }
    EXPECT_EQ(clicks, 1);
}

// Timers wake nothing: a pass is never skipped for longer than the bound, so a timer that fell
// due while nobody passed fires in the first pass after the bound.
TEST(MessagePassTimer, FiresATimerThatFellDueWhileNobodyPassed) {
    TDispatcherProbe probe;
    ASSERT_TRUE(SettleToQuiet(probe));
    bool fired = false;
    QTimer::singleShot(std::chrono::milliseconds(2), Qt::PreciseTimer, [&fired] { fired = true; });
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(fired);
    Application->ProcessMessages();
    EXPECT_TRUE(fired);
}
