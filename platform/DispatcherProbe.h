#pragma once

class QThreadData;

// Tells, without a system call, whether a pass of message handling can find anything to do.
//
// Everything that gives the GUI thread work wakes its event dispatcher: a posted event (update
// and layout requests, deferred deletes, queued calls) and a window-system event alike, for the
// X connection's reader thread wakes the dispatcher after every batch of X events it has read.
// Qt's glib dispatcher counts those wake-ups and remembers the count it last acted on; while
// the two agree and no posted event waits, a pass would find nothing but timers and other file
// descriptors. This reads the two counts and the posted-event list, which Qt keeps behind its
// private interface, and so binds only to the Qt version it was built against, after checking
// that a wake-up moves the count it reads.
class TDispatcherProbe {
public:
    // Binds to the event dispatcher of the calling thread when it is Qt's glib dispatcher.
    TDispatcherProbe();

    // False when the dispatcher is another one (QT_NO_GLIB, another platform) or this Qt is not
    // the one built against; then Quiet() is never true.
    bool Bound() const { return FSerials != nullptr; }

    // True when the dispatcher has not been woken since it last handled its wake-ups and no
    // posted event of the thread is waiting.
    bool Quiet() const;

private:
    const void *FSerials = nullptr;
    QThreadData *FThreadData = nullptr;
};
