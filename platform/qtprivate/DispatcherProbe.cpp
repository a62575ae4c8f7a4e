// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "DispatcherProbe.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QMutexLocker>
#include <QtCore/private/qeventdispatcher_glib_p.h>
#include <QtCore/private/qthread_p.h>

#include <glib.h>

#include <cstring>

namespace {
// The glib dispatcher's source of posted events: struct GPostEventSource of Qt 6.4.2's
// src/corelib/kernel/qeventdispatcher_glib.cpp, field for field. wakeUp() raises SerialNumber;
// the source's dispatch, which hands out the posted events and lets the X events be read, sets
// LastSerialNumber to it.
struct TPostEventSource {
    GSource Source;
    QAtomicInt SerialNumber;
    int LastSerialNumber;
    QEventDispatcherGlibPrivate *Dispatcher;
};

// Posted events of the thread not yet handed out.
qsizetype Waiting(QPostEventList &posted) {
    const QMutexLocker locker(&posted.mutex);
    return posted.size() - posted.startOffset;
}
} // namespace

// The casts down to Qt's private classes are checked by name and by behaviour below; the
// undefined-behaviour sanitizer would check them through the classes' type information, which
// is private interface too and would tie the sanitizer build's package to this very Qt build.
__attribute__((no_sanitize("vptr"))) TDispatcherProbe::TDispatcherProbe() {
    // The private layouts read here are those of the headers built against.
    if (std::strcmp(qVersion(), QT_VERSION_STR) != 0) {
        return;
    }
    // By name: the class's meta-object is private interface, which would tie the program's
    // package to this very Qt build.
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher == nullptr || !dispatcher->inherits("QEventDispatcherGlib")) {
        return;
    }
    auto *d = static_cast<QEventDispatcherGlibPrivate *>(
        QObjectPrivate::get(static_cast<QEventDispatcherGlib *>(dispatcher)));
    auto *source = reinterpret_cast<TPostEventSource *>(d->postEventSource);
    if (source == nullptr || g_source_get_context(&source->Source) != d->mainContext ||
        source->Dispatcher != d) {
        return;
    }
    // A wake-up moves the count of wake-ups and leaves the one last acted on as it was.
    const int serial = source->SerialNumber.loadAcquire();
    const int last = source->LastSerialNumber;
    dispatcher->wakeUp();
    if (source->SerialNumber.loadAcquire() == serial || source->LastSerialNumber != last) {
        return;
    }
    // An event posted to an object of the thread waits in the thread's list.
    QThreadData *threadData = d->threadData.loadRelaxed();
    QObject receiver;
    const qsizetype before = Waiting(threadData->postEventList);
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    const qsizetype after = Waiting(threadData->postEventList);
    QCoreApplication::removePostedEvents(&receiver);
    if (after != before + 1) {
        return;
    }
    FThreadData = threadData;
    FSource = source;
}

bool TDispatcherProbe::Quiet() const {
    if (FSource == nullptr) {
        return false;
    }
    const auto *source = static_cast<const TPostEventSource *>(FSource);
    if (source->SerialNumber.loadAcquire() != source->LastSerialNumber) {
        return false;
    }
    return Waiting(FThreadData->postEventList) == 0;
}
