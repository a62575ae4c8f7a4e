// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// Varnholt: watch a backtracking search solve the N-queens puzzle.
#include "Application.h"
#include "CommandLine.h"
#include "Exception.h"
#include "FailedStart.h"
#include "StandardStreams.h"
#include "StartFailure.h"
#include "StartTuning.h"
#include "TrayIcon.h"
#include "VOvevazMain.h"

#include <QGuiApplication>
#include <QString>

#include <cstring>
#include <exception>
#include <optional>

namespace {

// The program file's name, from argv[0] as it is: nothing is allocated for it.
const char *ProgramFileName(int argc, char **argv) {
    if (argc <= 0 || argv[0] == nullptr) {
        return "";
    }
    const char *slash = std::strrchr(argv[0], '/');
    return slash != nullptr ? slash + 1 : argv[0];
}

// A program that could not even make its window has failed: the window's own failures are shown
// and give exit code 1. Any other exception (out of memory, under a limit of the address space)
// meets the start's terminate handler where it is thrown: unwound, a window half made crashes in
// the destructors of its widgets inside Qt.
std::optional<int> MakeWindow() {
    try {
        Application->Initialize();
        Application->CreateForm(frmVOvevazMain);
        return std::nullopt;
    } catch (const TNoNotificationArea &error) {
        Application->ShowException(&error, TNoNotificationArea::Advice());
    } catch (const Exception &error) {
        Application->ShowException(&error);
    }
    return 1;
}

// Every end of the loop is a success; an exception out of it is shown first.
void RunLoop() {
    try {
        Application->Run();
    } catch (const std::exception &error) {
        Application->ShowException(&error);
    } catch (...) {
        const Exception unknown("");
        Application->ShowException(&unknown);
    }
}

// The loop has ended, so no search is on the stack any more: the window and its board can go.
void DestroyWindow() {
    try {
        Application->DestroyForms();
    } catch (...) {
        // Nothing is left to show it in, and the exit code stays as it is.
        frmVOvevazMain = nullptr;
        return;
    }
    frmVOvevazMain = nullptr;
}

} // namespace

int main(int argc, char **argv) {
    OpenClosedStandardStreams();
    TStart start;
    start.ProgramName = ProgramFileName(argc, argv);
    InstallStartTerminateHandler(start.ProgramName);
    if (const std::optional<int> exitCode = AnswerCommandLine(argc, argv, start)) {
        return *exitCode;
    }
    SetStartToExplain(start);
    LeaveOutScaleFactorOfNoSize(argv);
    ReserveLittleAddressSpace();
    TFontConfigReader fontConfig;
    HoldQtMessagesWhileStarting(&SayWhyTheStartFailed);
    // Qt takes the options meant for it out of the command line.
    TApplication application(argc, argv);
    fontConfig.Join();
    LetQtSpeak();
    // The desktop entry's name (packaging/): Wayland compositors know the window by it, and
    // desktops find the entry's icon and name through it.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.varnholt.varnholt"));
    const std::optional<int> failed = MakeWindow();
    RestoreTerminateHandler();
    if (!failed) {
        RunLoop();
    }
    DestroyWindow();
    return failed.value_or(0);
}
