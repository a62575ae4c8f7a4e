// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "StartFailure.h"

#include "Application.h"
#include "StandardStreams.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <thread>
#include <utility>

namespace {

// Keeps back what Qt logs on the starting thread until the start has worked, and turns a fatal Qt
// message or an uncaught exception into a short line and an exit through std::_Exit.
// HoldQtMessagesWhileStarting and LetQtSpeak bracket the first path, InstallStartTerminateHandler
// and RestoreTerminateHandler the second. Each pair passes its state through the globals here, so
// the opening call has to come before the closing one, which puts back the handler that the
// opening call replaced.
struct THeldMessage {
    QtMsgType Type;
    QByteArray File;
    int Line;
    QByteArray Function;
    QByteArray Category;
    QString Text;
};
QList<THeldMessage> HeldMessages;
std::thread::id StartingThread;
QtMessageHandler QtMessages = nullptr;
TStartFailureReport Report = nullptr;

// A QByteArray made from a null pointer is null, not merely empty, so a context that came without
// a file or function goes out again with null pointers.
const char *OrNull(const QByteArray &bytes) {
    return bytes.isNull() ? nullptr : bytes.constData();
}

void PassOn(const THeldMessage &held) {
    if (QtMessages != nullptr) {
        const QMessageLogContext context(OrNull(held.File), held.Line, OrNull(held.Function),
                                         OrNull(held.Category));
        QtMessages(held.Type, context, held.Text);
    }
}

void HoldWhileStarting(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type != QtFatalMsg) {
        // The list has no lock, so only the starting thread may append to it.
        if (std::this_thread::get_id() != StartingThread) {
            if (QtMessages != nullptr) {
                QtMessages(type, context, message);
            }
            return;
        }
        try {
            // The context's strings are copied, so an entry does not depend on the pointers after
            // this call returns.
            HeldMessages.append({type, QByteArray(context.file), context.line,
                                 QByteArray(context.function), QByteArray(context.category),
                                 message});
        } catch (const std::bad_alloc &) {
            // No memory to keep it in: it goes, as Qt's own writing of it would have failed.
            return;
        }
        return;
    }
    for (const THeldMessage &held : std::as_const(HeldMessages)) {
        if (held.Type == QtDebugMsg) {
            PassOn(held);
        }
    }
    Report();
    std::_Exit(1);
}

const char *ProgramName = "";
std::terminate_handler Terminate = nullptr;

[[noreturn]] void EndWhenTheStartThrows() {
    const std::exception_ptr escaped = std::current_exception();
    const char *what = "";
    int exitCode = 1;
    try {
        if (escaped) {
            // Rethrowing is the way to learn the type of an exception held by pointer; the
            // handlers below choose its text and exit code.
            std::rethrow_exception(escaped);
        }
    } catch (const std::bad_alloc &error) {
        what = error.what();
        exitCode = TApplication::OutOfMemoryExitCode;
    } catch (const std::exception &error) {
        what = error.what();
    } catch (...) {
        // Not one of the standard exceptions: it has no text to show.
        what = "";
    }
    WriteToStandardError(ProgramName);
    WriteToStandardError(":");
    if (*what != '\0') {
        WriteToStandardError(" ");
        WriteToStandardError(what);
        // "disk full" is written as "name: disk full.", while a text that already ends in a full
        // stop gets no second one.
        if (what[std::strlen(what) - 1] != '.') {
            WriteToStandardError(".");
        }
    }
    // The line break goes through stdio because WriteToStandardError would turn it into a space.
    // The flush is explicit because std::_Exit need not flush.
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::_Exit(exitCode);
}

} // namespace

void HoldQtMessagesWhileStarting(TStartFailureReport report) {
    // The handler reads both of these, and may be called as soon as it is installed, so they are
    // set first.
    Report = report;
    StartingThread = std::this_thread::get_id();
    QtMessages = qInstallMessageHandler(HoldWhileStarting);
}

void LetQtSpeak() {
    // The old handler is back before the loop starts, so a message logged during it is not
    // appended to the list being walked.
    qInstallMessageHandler(QtMessages);
    for (const THeldMessage &held : std::as_const(HeldMessages)) {
        PassOn(held);
    }
    HeldMessages.clear();
}

void InstallStartTerminateHandler(const char *programName) {
    ProgramName = programName;
    Terminate = std::set_terminate(EndWhenTheStartThrows);
}

void RestoreTerminateHandler() {
    std::set_terminate(Terminate);
}
