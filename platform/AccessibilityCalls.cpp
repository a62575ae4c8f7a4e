// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "AccessibilityCalls.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusMessage>
#include <QMutexLocker>
#include <QThread>
#include <QtCore/private/qobject_p.h>
#include <QtCore/private/qthread_p.h>
#include <QtDBus/private/qdbusintegrator_p.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

// The layout of QtDBus's event that carries an incoming call to the object it is for
// (qdbusintegrator_p.h): its members are private, and the call's message is what tells a
// question from an action.
struct TActivateObjectEventLayout : public QAbstractMetaCallEvent {
    QDBusConnection Connection;
    QDBusConnectionPrivate::ObjectTreeNode Node;
    int PathStartPos;
    QDBusMessage Message;
    bool Handled;
};
static_assert(sizeof(TActivateObjectEventLayout) == sizeof(QDBusActivateObjectEvent),
              "QDBusActivateObjectEvent is laid out otherwise");

// The class's name as the type information of the event names it; the type information itself
// is QtDBus's own, not exported.
constexpr const char *ActivateObjectEventName = "24QDBusActivateObjectEvent";
// Every object the AT-SPI bridge serves lies below this path.
const QLatin1StringView AccessibilityPath("/org/a11y/atspi/");

bool Bound() {
    // The layouts read here are those of the headers built against.
    static const bool bound = std::strcmp(qVersion(), QT_VERSION_STR) == 0;
    return bound;
}

// Calls that read: the AT-SPI interfaces' getters and tests, and property reads.
bool IsQuestion(const QDBusMessage &message) {
    const QString member = message.member();
    if (message.interface() == QLatin1StringView("org.freedesktop.DBus.Properties")) {
        return member == QLatin1StringView("Get") || member == QLatin1StringView("GetAll");
    }
    return member.startsWith(QLatin1StringView("Get")) ||
           member.startsWith(QLatin1StringView("Is")) || member == QLatin1StringView("Contains") ||
           member == QLatin1StringView("Introspect");
}

// Posted events are read by their type information; the undefined-behaviour sanitizer would check
// the cast through the same private type information (see DispatcherProbe.cpp).
__attribute__((no_sanitize("vptr"))) const QDBusMessage *AccessibilityCall(const QEvent *event) {
    if (event == nullptr || event->type() != QEvent::MetaCall ||
        std::strcmp(typeid(*event).name(), ActivateObjectEventName) != 0) {
        return nullptr;
    }
    const auto *call = reinterpret_cast<const TActivateObjectEventLayout *>(event);
    if (!call->Message.path().startsWith(AccessibilityPath)) {
        return nullptr;
    }
    return &call->Message;
}

} // namespace

int AnswerAccessibilityQuestions() {
    if (!Bound()) {
        return 0;
    }
    QObject *application = QCoreApplication::instance();
    if (application == nullptr) {
        return 0;
    }
    // The GUI thread's data, through the application object that lives in it.
    QThreadData *data = QObjectPrivate::get(application)->threadData.loadRelaxed();
    std::vector<std::pair<QObject *, QEvent *>> questions;
    {
        QPostEventList &posted = data->postEventList;
        const QMutexLocker locker(&posted.mutex);
        for (qsizetype i = posted.startOffset; i < posted.size(); ++i) {
            const QPostEvent &entry = posted.at(i);
            const QDBusMessage *call = AccessibilityCall(entry.event);
            if (call == nullptr) {
                continue;
            }
            // An action waits for the window's next pass, and what the bus asked after it too.
            if (!IsQuestion(*call)) {
                break;
            }
            // Taken out of the list as Qt's own delivery of posted events takes them: the entry
            // stays, empty, and the receiver counts one posted event less.
            questions.emplace_back(entry.receiver, entry.event);
            const_cast<QPostEvent &>(entry).event = nullptr;
            QObjectPrivate::get(entry.receiver)->postedEvents.fetchAndSubRelaxed(1);
        }
    }
    for (const auto &[receiver, event] : questions) {
        QCoreApplication::sendEvent(receiver, event);
        // Still marked as posted: its destructor looks for it in the list and finds it no more.
        delete event;
    }
    return static_cast<int>(questions.size());
}

void WaitAnsweringAccessibility(std::uint32_t milliseconds) {
    using Clock = std::chrono::steady_clock;
    const auto length = std::chrono::milliseconds(milliseconds);
    if (!Bound() || !QAccessible::isActive() || QCoreApplication::instance() == nullptr ||
        QThread::currentThread() != QCoreApplication::instance()->thread()) {
        std::this_thread::sleep_for(length);
        return;
    }
    // A question waits at most a tenth of a millisecond: the reader asks dozens of them one
    // after the other for each thing it speaks.
    constexpr auto slice = std::chrono::microseconds(100);
    const Clock::time_point end = Clock::now() + length;
    for (;;) {
        AnswerAccessibilityQuestions();
        const Clock::time_point now = Clock::now();
        if (now >= end) {
            return;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(end - now, slice));
    }
}
