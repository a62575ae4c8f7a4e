#include "DispatcherProbe.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMutexLocker>
#include <QtCore/private/qeventdispatcher_glib_p.h>
#include <QtCore/private/qthread_p.h>

#include <glib.h>

#include <cstring>

namespace {
// The head of the glib dispatcher's posted-event source (qeventdispatcher_glib.cpp), up to the
// two counts. wakeUp() raises the first; the source's dispatch, which hands out the posted
// events and lets the X events be read, sets the second to it.
struct TPostEventSourceHead {
    GSource Source;
    QAtomicInt SerialNumber;
    int LastSerialNumber;
};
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
    auto *head = reinterpret_cast<TPostEventSourceHead *>(d->postEventSource);
    if (head == nullptr || g_source_get_context(&head->Source) != d->mainContext) {
        return;
    }
    const int before = head->SerialNumber.loadAcquire();
    dispatcher->wakeUp();
    if (head->SerialNumber.loadAcquire() == before) {
        return;
    }
    FThreadData = d->threadData.loadRelaxed();
    FSerials = head;
}

bool TDispatcherProbe::Quiet() const {
    if (FSerials == nullptr) {
        return false;
    }
    const auto *head = static_cast<const TPostEventSourceHead *>(FSerials);
    if (head->SerialNumber.loadAcquire() != head->LastSerialNumber) {
        return false;
    }
    QPostEventList &posted = FThreadData->postEventList;
    const QMutexLocker locker(&posted.mutex);
    return posted.size() == posted.startOffset;
}
