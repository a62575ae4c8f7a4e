// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// A probe loaded into the real program (LD_PRELOAD) that drives a run with text messages on
// and animation off, the way a user does, and prints what it measured. It reaches the window
// only through Qt's own classes and the controls' names, so the same probe drives any build
// of the program, old or new:
//
//   VARNHOLT_PROBE=run:SIZE:SECONDS    Play at SIZE, Stop after SECONDS; prints the solutions
//                                      found and, once the run has unwound, the resident and
//                                      proportional memory (/proc/self/smaps_rollup)
//   VARNHOLT_PROBE=clicks:SIZE:TRIALS  TRIALS real clicks each (through the X server, XTest)
//                                      on Stop, on Pause and on the size spinner's down button,
//                                      each at a random moment of a run at SIZE; prints the
//                                      time from the click's sending to its handling
//   VARNHOLT_PROBE=clicks:SIZE:TRIALS:animate   the same with placements animated
//
// Both also print the longest time the pane spent in a flush of its timer and in a paint of
// its view. The probe ends the program when it is done. Run it inside an X server with a
// notification area: bench/support/compare BASELINE NEW text-run|clicks ROUNDS does it for two
// builds.
#include "BenchControls.h"
#include "ProcStatus.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Sends a click at a point of the screen through the X server, from a thread and a
// connection of its own, as a pointer device would: the program learns of it only from
// the server.
class TClicker {
public:
    TClicker() : FThread([this] { Loop(); }) {}
    ~TClicker() {
        {
            std::lock_guard lock(FMutex);
            FQuit = true;
        }
        FWake.notify_one();
        FThread.join();
    }
    // Returns at once; the click is sent from the thread, and SentAt() tells when.
    void Click(QPoint global) {
        std::lock_guard lock(FMutex);
        FPoint = global;
        FPending = true;
        FWake.notify_one();
    }
    Clock::time_point SentAt() {
        std::lock_guard lock(FMutex);
        return FSentAt;
    }

private:
    void Loop() {
        xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        std::unique_lock lock(FMutex);
        for (;;) {
            FWake.wait(lock, [this] { return FPending || FQuit; });
            if (FQuit) {
                break;
            }
            FPending = false;
            const QPoint point = FPoint;
            // The pointer is moved there first, and given time to arrive, so that only the
            // press and release are timed.
            xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root,
                                std::int16_t(point.x()), std::int16_t(point.y()), 0);
            xcb_flush(connection);
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            lock.lock();
            xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, root, 0, 0, 0);
            xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, root, 0, 0, 0);
            FSentAt = Clock::now();
            xcb_flush(connection);
        }
        xcb_disconnect(connection);
    }

    std::mutex FMutex;
    std::condition_variable FWake;
    QPoint FPoint;
    bool FPending = false;
    bool FQuit = false;
    Clock::time_point FSentAt;
    std::thread FThread;
};

// The longest delivery of one kind of event to one object: the event is taken from the
// queue and sent again with this filter out of the way, so that the time around it is the
// receiver's whole handling.
class TLongest : public QObject {
public:
    TLongest(QObject *watched, QEvent::Type type) : FWatched(watched), FType(type) {
        watched->installEventFilter(this);
    }
    double LongestMs = 0;
    std::vector<double> All;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != FWatched || event->type() != FType || FInside) {
            return false;
        }
        FInside = true;
        const Clock::time_point start = Clock::now();
        QCoreApplication::sendEvent(watched, event);
        const double ms = Ms(Clock::now() - start);
        FInside = false;
        LongestMs = std::max(LongestMs, ms);
        All.push_back(ms);
        return true;
    }

private:
    QObject *FWatched;
    QEvent::Type FType;
    bool FInside = false;
};

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

long SmapsKilobytes(const char *field) {
    return bench::ProcKilobytes("/proc/self/smaps_rollup", field);
}

using bench::Find;

class TProbe : public QObject {
public:
    TProbe(QString mode, int size, int amount, bool animate)
        : FMode(mode), FSize(size), FAmount(amount), FAnimate(animate) {
        QTimer::singleShot(200, this, [this] { Start(); });
    }

private:
    void Start() {
        QAbstractButton *play = Find<QAbstractButton>("btnPlay");
        QWidget *window = play != nullptr ? play->window() : nullptr;
        if (window == nullptr || !window->isVisible()) {
            QTimer::singleShot(100, this, [this] { Start(); });
            return;
        }
        window->activateWindow();
        bench::SetRunOptions(FAnimate, true);
        bench::StepSizeTo(FSize);
        auto *pane = Find<QAbstractScrollArea>("mmoInfo");
        if (QTimer *flush = pane->findChild<QTimer *>()) {
            FFlushes = new TLongest(flush, QEvent::Timer);
        }
        FPaints = new TLongest(pane->viewport(), QEvent::Paint);
        QApplication::instance()->installEventFilter(this);
        if (FMode == QLatin1String("run")) {
            QTimer::singleShot(0, this, [this] { Run(); });
        } else {
            FClicker = new TClicker;
            QTimer::singleShot(0, this, [this] { NextTrial(); });
        }
    }

    void Run() {
        QTimer::singleShot(FAmount * 1000, this, [this] {
            const int solutions = bench::ShownSolutions();
            std::printf("solutions=%d seconds=%d size=%d\n", solutions, FAmount, FSize);
            QTest::mouseClick(Find<QAbstractButton>("btnStop"), Qt::LeftButton);
        });
        const Clock::time_point start = Clock::now();
        bench::Play();
        // Back here once the run has unwound.
        const double seconds = Ms(Clock::now() - start) / 1000;
        QTimer::singleShot(500, this, [this, seconds] {
            std::printf("after the run (%.1f s): rss=%ld kB pss=%ld kB\n", seconds,
                        SmapsKilobytes("Rss"), SmapsKilobytes("Pss"));
            Finish();
        });
    }

    // Trials: Stop, Pause, size step, FAmount of each, in turn.
    void NextTrial() {
        if (FTrial >= 3 * FAmount) {
            Report("stop", FStop, FStopDone);
            Report("pause", FPause, FPauseDone);
            Report("size step", FStep, FStepDone);
            Finish();
            return;
        }
        FKind = FTrial % 3;
        ++FTrial;
        bench::StepSizeTo(FSize);
        FWaiting = nullptr;
        const int delay = 300 + int(QRandomGenerator::global()->bounded(500));
        QTimer::singleShot(delay, this, [this] {
            QWidget *target = FKind == 0   ? Find<QWidget>("btnStop")
                              : FKind == 1 ? Find<QWidget>("btnPause")
                                           : static_cast<QWidget *>(bench::SpinnerButtons().second);
            FWaiting = target;
            FPressed = false;
            FClicker->Click(target->mapToGlobal(target->rect().center()));
        });
        bench::Play();
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (FWaiting == nullptr || watched != FWaiting) {
            return false;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            FPressed = true;
            FPressAt = Clock::now();
        } else if (event->type() == QEvent::MouseButtonRelease && FPressed) {
            QObject *target = FWaiting;
            FWaiting = nullptr;
            const Clock::time_point sent = FClicker->SentAt();
            const Clock::time_point arrived = Clock::now();
            std::vector<double> &into = FKind == 0 ? FStop : FKind == 1 ? FPause : FStep;
            into.push_back(Ms(arrived - sent));
            std::vector<double> &done = FKind == 0   ? FStopDone
                                        : FKind == 1 ? FPauseDone
                                                     : FStepDone;
            if (FKind == 1) {
                // Pause waits inside the release's handling until the run goes on or stops:
                // its click is handled once the release has reached the button. Stop then
                // ends the run, whose Play click returns.
                std::printf("trial %d (pause): pressed after %.2f ms, released after %.2f ms\n",
                            FTrial, Ms(FPressAt - sent), Ms(arrived - sent));
                done.push_back(Ms(arrived - sent));
                QTimer::singleShot(50, this, [this] {
                    QTest::mouseClick(Find<QAbstractButton>("btnStop"), Qt::LeftButton);
                });
                QTimer::singleShot(200, this, [this] { NextTrial(); });
                return false;
            }
            // The release is the click: handled once the button has acted on it.
            QCoreApplication::sendEvent(target, event);
            const Clock::time_point handled = Clock::now();
            done.push_back(Ms(handled - sent));
            std::printf("trial %d (%s): pressed after %.2f ms, released after %.2f ms, handled "
                        "after %.2f ms\n",
                        FTrial, FKind == 0 ? "stop" : "size step", Ms(FPressAt - sent),
                        Ms(arrived - sent), Ms(handled - sent));
            std::fflush(stdout);
            QTimer::singleShot(200, this, [this] { NextTrial(); });
            return true;
        }
        return false;
    }

    static void Report(const char *what, const std::vector<double> &reached,
                       const std::vector<double> &done) {
        if (reached.empty()) {
            return;
        }
        std::printf("%s: reached its handler after median %.2f ms (%.2f to %.2f), handled after "
                    "median %.2f ms (%.2f to %.2f), %zu clicks\n",
                    what, Median(reached), *std::min_element(reached.begin(), reached.end()),
                    *std::max_element(reached.begin(), reached.end()), Median(done),
                    *std::min_element(done.begin(), done.end()),
                    *std::max_element(done.begin(), done.end()), reached.size());
    }

    void Finish() {
        if (FFlushes != nullptr) {
            std::printf("pane flushes by its timer: %zu, median %.3f ms, longest %.3f ms\n",
                        FFlushes->All.size(), Median(FFlushes->All), FFlushes->LongestMs);
        }
        std::printf("pane paints: %zu, median %.3f ms, longest %.3f ms\n", FPaints->All.size(),
                    Median(FPaints->All), FPaints->LongestMs);
        std::fflush(stdout);
        delete FClicker;
        FClicker = nullptr;
        std::_Exit(0);
    }

    QString FMode;
    int FSize;
    int FAmount;
    bool FAnimate;
    TLongest *FFlushes = nullptr;
    TLongest *FPaints = nullptr;
    TClicker *FClicker = nullptr;
    int FTrial = 0;
    int FKind = 0;
    QPointer<QObject> FWaiting;
    bool FPressed = false;
    Clock::time_point FPressAt;
    // Per kind, from the sending of the click: until its release reached the control, and
    // until the control's handler returned (Pause: its release reached the button, as its
    // handler waits for the run to go on).
    std::vector<double> FStop, FPause, FStep;
    std::vector<double> FStopDone, FPauseDone, FStepDone;
};

void StartProbe() {
    const QList<QByteArray> parts = qgetenv("VARNHOLT_PROBE").split(':');
    if (parts.size() < 3 || qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    new TProbe(QString::fromLatin1(parts[0]), parts[1].toInt(), parts[2].toInt(),
               parts.value(3) == "animate");
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
