// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "AccessibilityCalls.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QEvent>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <deque>
#include <thread>

namespace {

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

// Stands on the bus connection where the bridge's object stood, and hands every call on to it.
// QtDBus delivers the calls as events posted to the gate, in the thread it lives in, so that a
// wait can deliver them alone; while a wait lasts, an action and every call after it are held
// and handed on, in their order, in the next pass of message handling.
class TBusCallGate final : public QDBusVirtualObject {
public:
    explicit TBusCallGate(QDBusVirtualObject *bridge)
        : QDBusVirtualObject(bridge), FBridge(bridge) {}

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override {
        if (FWaits > 0) {
            if (!FHeld.empty() || !IsQuestion(message)) {
                FHeld.push_back({message, connection});
                return true;
            }
            return HandOn(message, connection, false);
        }
        Release();
        return HandOn(message, connection, false);
    }

    QString introspect(const QString &path) const override {
        return FBridge ? FBridge->introspect(path) : QString();
    }

    void BeginWait() { ++FWaits; }
    void EndWait() {
        if (--FWaits == 0 && !FHeld.empty()) {
            QMetaObject::invokeMethod(this, &TBusCallGate::Release, Qt::QueuedConnection);
        }
    }

private:
    struct THeldCall {
        QDBusMessage Message;
        QDBusConnection Connection;
    };

    // Hands the held calls on, oldest first. Each is taken off the list before it is handed on:
    // an action may run a pass of message handling of its own, or a wait, which finds the rest
    // still in order.
    void Release() {
        while (FWaits == 0 && !FHeld.empty()) {
            const THeldCall call = FHeld.front();
            FHeld.pop_front();
            HandOn(call.Message, call.Connection, true);
        }
    }

    // A call the bridge does not take is QtDBus's to answer (introspection, an unknown method);
    // for a held call QtDBus has been told it is taken, so the gate answers as QtDBus would.
    bool HandOn(const QDBusMessage &message, const QDBusConnection &connection, bool held) {
        if (FBridge && FBridge->handleMessage(message, connection)) {
            return true;
        }
        if (!held) {
            return false;
        }
        if (message.isReplyRequired()) {
            if (message.interface() == QLatin1StringView("org.freedesktop.DBus.Introspectable") &&
                message.member() == QLatin1StringView("Introspect")) {
                connection.send(message.createReply(introspect(message.path())));
            } else {
                connection.send(message.createErrorReply(
                    QDBusError::UnknownMethod, QStringLiteral("No such method '%1' at '%2'")
                                                   .arg(message.member(), message.path())));
            }
        }
        return true;
    }

    QPointer<QDBusVirtualObject> FBridge;
    std::deque<THeldCall> FHeld;
    int FWaits = 0;
};

QPointer<TBusCallGate> Gate;
bool GateImpossible = false;

bool OnGuiThread() {
    const QCoreApplication *application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

// The gate, put in place the first time it is asked for once the bridge's object is on its
// connection; null while a screen reader is not active, before the bridge has registered, and
// where the object found there is not one the gate can stand in front of.
TBusCallGate *InstalledGate() {
    if (Gate) {
        return Gate;
    }
    if (GateImpossible || !QAccessible::isActive() || !OnGuiThread()) {
        return nullptr;
    }
    QDBusConnection connection(QString::fromLatin1(AccessibilityConnectionName));
    if (!connection.isConnected()) {
        return nullptr;
    }
    const QString path = QString::fromLatin1(AccessibilityObjectPath);
    QObject *registered = connection.objectRegisteredAt(path);
    auto *bridge = qobject_cast<QDBusVirtualObject *>(registered);
    if (bridge == nullptr) {
        // Nothing there yet, or something the gate cannot hand calls on to.
        GateImpossible = registered != nullptr;
        return nullptr;
    }
    if (bridge->thread() != QThread::currentThread()) {
        GateImpossible = true;
        return nullptr;
    }
    auto *gate = new TBusCallGate(bridge);
    connection.unregisterObject(path);
    if (!connection.registerVirtualObject(path, gate, QDBusConnection::SubPath)) {
        connection.registerVirtualObject(path, bridge, QDBusConnection::SubPath);
        delete gate;
        GateImpossible = true;
        return nullptr;
    }
    Gate = gate;
    return gate;
}

// Delivers the calls that wait for the gate; the gate counts as waiting meanwhile.
class TWaitingGate {
public:
    explicit TWaitingGate(TBusCallGate *gate) : FGate(gate) { FGate->BeginWait(); }
    ~TWaitingGate() {
        if (FGate) {
            FGate->EndWait();
        }
    }
    TWaitingGate(const TWaitingGate &) = delete;
    TWaitingGate &operator=(const TWaitingGate &) = delete;

    void Deliver() const {
        if (FGate) {
            QCoreApplication::sendPostedEvents(FGate, QEvent::MetaCall);
        }
    }

private:
    QPointer<TBusCallGate> FGate;
};

} // namespace

void WaitAnsweringAccessibility(std::uint32_t milliseconds) {
    using Clock = std::chrono::steady_clock;
    const auto length = std::chrono::milliseconds(milliseconds);
    TBusCallGate *gate = InstalledGate();
    if (gate == nullptr) {
        std::this_thread::sleep_for(length);
        return;
    }
    // A question waits at most a tenth of a millisecond: the reader asks dozens of them one
    // after the other for each thing it speaks.
    constexpr auto slice = std::chrono::microseconds(100);
    const Clock::time_point end = Clock::now() + length;
    const TWaitingGate waiting(gate);
    for (;;) {
        waiting.Deliver();
        const Clock::time_point now = Clock::now();
        if (now >= end) {
            return;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(end - now, slice));
    }
}
