// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// A long run of the real window, for its memory: Play on a board of the given size with text
// messages on and animation off, until the run finishes or the time is up (then Stop), then a
// close. Prints the run's figures and the peak resident memory (VmHWM), and fails when the
// peak lies above what the message pane's bound allows.
//
//   long-run --size N [--seconds S] [--animate] [--no-text]
//
// Needs an X server with a notification area: run under tests/support/xvfb-run-test --tray.
#include "Application.h"
#include "BenchControls.h"
#include "BenchWindow.h"
#include "MessagePane.h"
#include "ProcStatus.h"
#include "SpeedButton.h"
#include "VOvevazMain.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Runs a step each time the application handles its pending messages, which a run does after
// every event it reports: that is how this program acts in the middle of a run.
class TPump : public QObject {
public:
    explicit TPump(std::function<void()> step) : FStep(std::move(step)) { Post(); }

protected:
    bool event(QEvent *event) override {
        if (event->type() != PumpEvent) {
            return QObject::event(event);
        }
        Post();
        FStep();
        return true;
    }

private:
    static constexpr QEvent::Type PumpEvent = static_cast<QEvent::Type>(QEvent::User + 23);
    void Post() { QCoreApplication::postEvent(this, new QEvent(PumpEvent)); }
    std::function<void()> FStep;
};

using bench::Control;
using bench::StatusKilobytes;

int Usage() {
    std::fprintf(stderr, "usage: long-run --size N [--seconds S] [--animate] [--no-text]\n");
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    int size = 0;
    double seconds = 0; // 0: until the run finishes
    bool animate = false;
    bool text = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--size" && i + 1 < argc) {
            size = std::atoi(argv[++i]);
        } else if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (arg == "--animate") {
            animate = true;
        } else if (arg == "--no-text") {
            text = false;
        } else {
            return Usage();
        }
    }
    if (size < 1 || size > 16) {
        return Usage();
    }

    TApplication application(argc, argv);
    TfrmVOvevazMain *window = bench::Window();
    bench::SetRunOptions(animate, text);
    bench::StepSizeTo(size);
    auto *memo = Control<TMessagePane>("mmoInfo");
    auto *stop = Control<TSpeedButton>("btnStop");
    const long idleKilobytes = StatusKilobytes("VmHWM");

    const Clock::time_point start = Clock::now();
    Clock::time_point nextSample = start + std::chrono::seconds(60);
    bool stopped = false;
    std::size_t mostLines = 0;
    std::uint64_t passes = 0;
    TPump pump([&] {
        ++passes;
        mostLines = std::max(mostLines, memo->LineCount());
        if ((passes & 1023U) != 0) {
            return;
        }
        const Clock::time_point now = Clock::now();
        if (now >= nextSample) {
            nextSample += std::chrono::seconds(60);
            std::printf("t=%.0fs rss=%ld kB hwm=%ld kB lines=%zu solutions=%d\n",
                        std::chrono::duration<double>(now - start).count(),
                        StatusKilobytes("VmRSS"), StatusKilobytes("VmHWM"), memo->LineCount(),
                        window->GetSolutionCount());
            std::fflush(stdout);
        }
        if (!stopped && seconds > 0 && now - start >= std::chrono::duration<double>(seconds)) {
            stopped = true;
            QTest::mouseClick(stop, Qt::LeftButton);
        }
    });
    bench::Play();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    const QString finalLine = memo->LineCount() > 0 ? memo->Line(memo->LineCount() - 1) : QString();
    const bool finished = finalLine == QStringLiteral("No more solutions.");
    const long peakKilobytes = StatusKilobytes("VmHWM");
    // The pane keeps at most MaxLines lines of at most 40 characters, each its characters and
    // four bytes; 256 bytes a line is a generous allowance.
    const long lineBound = static_cast<long>(TMessagePane::MaxLines * 256 / 1024);
    const long boundKilobytes = idleKilobytes + (text ? lineBound : 0) + 16 * 1024;
    std::printf(
        "size=%d %s after %.1f s, solutions=%d, pump events=%llu (two a message-handling pass)\n",
        size, finished ? "finished" : (stopped ? "stopped" : "ended"), elapsed,
        window->GetSolutionCount(), static_cast<unsigned long long>(passes));
    std::printf("memo lines at the end=%zu, most=%zu (bound %zu)\n", memo->LineCount(), mostLines,
                TMessagePane::MaxLines);
    std::printf("idle VmHWM=%ld kB, peak VmHWM=%ld kB, bound=%ld kB\n", idleKilobytes,
                peakKilobytes, boundKilobytes);

    window->close();
    for (int guard = 0; guard < 1000 && !Application->Terminated(); ++guard) {
        Application->ProcessMessages();
    }
    const bool terminated = Application->Terminated() && window->GetRunDepth() == 0;
    Application->DestroyForms();
    frmVOvevazMain = nullptr;
    if (!terminated) {
        std::fprintf(stderr, "long-run: the close did not end the loop\n");
        return 1;
    }
    if (mostLines > TMessagePane::MaxLines || peakKilobytes > boundKilobytes) {
        std::fprintf(stderr, "long-run: memory above its bound\n");
        return 1;
    }
    if (seconds <= 0 && !finished) {
        std::fprintf(stderr, "long-run: the run did not finish\n");
        return 1;
    }
    return 0;
}
