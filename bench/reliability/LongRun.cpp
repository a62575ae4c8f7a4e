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
#include "MessagePane.h"
#include "SpeedButton.h"
#include "UpDown.h"
#include "VOvevazMain.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// A field of /proc/self/status in kB ("VmHWM", "VmRSS"); 0 where there is none.
long StatusKilobytes(const char *field) {
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return 0;
    }
    const QByteArray prefix = QByteArray(field) + ':';
    // Files under /proc have no size, so they are read whole rather than to their end.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
        }
    }
    return 0;
}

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

template <class T> T *Control(const char *name) {
    T *control = frmVOvevazMain->findChild<T *>(QString::fromLatin1(name));
    if (control == nullptr) {
        std::fprintf(stderr, "long-run: no control %s\n", name);
        std::exit(2);
    }
    return control;
}

void SetOption(const char *name, bool on) {
    auto *box = Control<QCheckBox>(name);
    if (box->isChecked() != on) {
        QTest::mouseClick(box, Qt::LeftButton);
    }
}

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
    if (!QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 30000)) {
        std::fprintf(stderr, "long-run: no notification area\n");
        return 2;
    }
    Application->CreateForm(frmVOvevazMain);
    TfrmVOvevazMain *window = frmVOvevazMain;
    window->show();
    (void)QTest::qWaitForWindowExposed(window);
    Application->ProcessMessages();

    SetOption("chkShowTextMessages", text);
    SetOption("chkAnimatePlacements", animate);
    SetOption("chkSingleStep", false);
    SetOption("chkPauseAfterSolution", false);
    Control<QSlider>("barDelay")->setValue(100);
    auto *spinner = Control<TUpDown>("spnGridSize");
    for (int guard = 0; guard < 40 && spinner->Position() != size; ++guard) {
        QTest::mouseClick(spinner->Position() < size ? spinner->UpButton() : spinner->DownButton(),
                          Qt::LeftButton);
    }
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
    QTest::mouseClick(Control<TSpeedButton>("btnPlay"), Qt::LeftButton);
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    const QString finalLine = memo->LineCount() > 0 ? memo->Line(memo->LineCount() - 1) : QString();
    const bool finished = finalLine == QStringLiteral("No more solutions.");
    const long peakKilobytes = StatusKilobytes("VmHWM");
    // The pane keeps at most MaxLines lines of at most 40 characters, each its characters and
    // four bytes (bench/platform/TEXT.md); 256 bytes a line is a generous allowance.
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
