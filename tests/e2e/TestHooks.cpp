// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// Test-only hooks, linked into varnholt-testhooks and never into the program that ships.
//
// Installed before main() runs, through Qt's start-up functions, so that the program's own
// entry point stays exactly the one users run:
//  - Ctrl+Alt+Shift+F12 raises an exception inside a handler of the main window, the way a
//    fault in any handler would;
//  - Ctrl+Alt+Shift+F10, under a limit of the address space (ulimit -v), takes all the memory
//    that can still be had and keeps it, so that the handler fails with the std::bad_alloc of
//    an allocation that cannot be had, as a run does that fills the memory with its messages;
//    without a limit it raises an exception that says so, rather than filling the machine;
//  - when the environment names a file in VARNHOLT_TESTHOOKS_LOG, Ctrl+Alt+Shift+F11 appends
//    a line "depth=N" with the number of searches on the stack, and every close request that
//    reaches the main window a line "close depth=N", so that a test can tell that a nested
//    run was really there.
#include "Application.h"
#include "Exception.h"
#include "VOvevazMain.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QKeySequence>
#include <QShortcut>
#include <QString>
#include <QTextStream>

#include <cstddef>
#include <cstdlib>
#include <new>

#include <sys/resource.h>

namespace {

class TTestHooks : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        QObject *window = frmVOvevazMain;
        if (window == nullptr || watched != window) {
            return false;
        }
        if (event->type() == QEvent::Show && !FShortcutAdded) {
            FShortcutAdded = true;
            auto *fault = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F12),
                                        frmVOvevazMain);
            QObject::connect(fault, &QShortcut::activated, frmVOvevazMain, [] {
                Application->CallHandler([] { throw Exception("Injected fault"); });
            });
            auto *exhaust = new QShortcut(
                QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F10), frmVOvevazMain);
            QObject::connect(exhaust, &QShortcut::activated, frmVOvevazMain,
                             [] { Application->CallHandler(TakeAllMemory); });
            auto *probe = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F11),
                                        frmVOvevazMain);
            QObject::connect(probe, &QShortcut::activated, frmVOvevazMain, [] {
                Log(QStringLiteral("depth=%1").arg(frmVOvevazMain->GetRunDepth()));
            });
        } else if (event->type() == QEvent::Close) {
            Log(QStringLiteral("close depth=%1").arg(frmVOvevazMain->GetRunDepth()));
        }
        return false;
    }

private:
    // The blocks taken, each holding the address of the one taken before it.
    static inline void *FTaken = nullptr;

    static void TakeAllMemory() {
        rlimit limit{};
        if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
            throw Exception("No limit of the address space to fill");
        }
        // Large blocks first, then ever smaller ones, down to what no allocation can use.
        for (std::size_t size = std::size_t{1} << 20; size >= 64; size /= 4) {
            while (void *block = std::malloc(size)) {
                *static_cast<void **>(block) = FTaken;
                FTaken = block;
            }
        }
        // The allocation that fails, as the program's own would.
        void *last = ::operator new(4096);
        *static_cast<void **>(last) = FTaken;
        FTaken = last;
        throw std::bad_alloc();
    }

    static void Log(const QString &line) {
        const QString path = qEnvironmentVariable("VARNHOLT_TESTHOOKS_LOG");
        if (path.isEmpty()) {
            return;
        }
        QFile file(path);
        if (file.open(QIODevice::Append | QIODevice::Text)) {
            QTextStream(&file) << line << '\n';
        }
    }

    bool FShortcutAdded = false;
};

void InstallTestHooks() {
    QCoreApplication *application = QCoreApplication::instance();
    application->installEventFilter(new TTestHooks(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallTestHooks)
