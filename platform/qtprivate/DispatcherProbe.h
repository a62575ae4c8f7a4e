// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#ifndef VARNHOLT_QT_PRIVATE_READS
#define VARNHOLT_QT_PRIVATE_READS 0
#endif

class QThreadData;

// Tells, without a system call, whether a pass of message handling can find anything to do.
//
// Everything that gives the GUI thread work wakes its event dispatcher: a posted event (update
// and layout requests, deferred deletes, queued calls) and a window-system event alike, for the
// X connection's reader thread wakes the dispatcher after every batch of X events it has read.
// Qt's glib dispatcher counts those wake-ups and remembers the count it last acted on; while
// the two agree and no posted event waits, a pass would find nothing but timers and other file
// descriptors. This reads the two counts and the posted-event list, which Qt keeps behind its
// private interface. It binds only to the Qt version it was built against (the package depends
// on exactly that one, through the private-interface version its Qt provides), and only after
// each thing it reads has been seen to behave as it should: a wake-up moves the one count and not
// the other, and an event posted to the thread shows in its list. Built without the private
// reads (VARNHOLT_QT_PRIVATE_READS off), it never binds.
#if VARNHOLT_QT_PRIVATE_READS
class TDispatcherProbe {
public:
    // Binds to the event dispatcher of the calling thread when it is Qt's glib dispatcher.
    TDispatcherProbe();

    // False when the dispatcher is another one (QT_NO_GLIB, another platform), this Qt is not
    // the one built against, or what the probe reads did not behave as expected; then Quiet() is
    // never true, and every pass of message handling is a full one.
    bool Bound() const { return FSource != nullptr; }

    // True when the dispatcher has not been woken since it last handled its wake-ups and no
    // posted event of the thread is waiting.
    bool Quiet() const;

private:
    const void *FSource = nullptr;
    QThreadData *FThreadData = nullptr;
};
#else
class TDispatcherProbe {
public:
    bool Bound() const { return false; }
    bool Quiet() const { return false; }
};
#endif
