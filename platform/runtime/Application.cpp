// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "Application.h"
#include "StandardStreams.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

TApplication *Application = nullptr;

namespace {
// The longest a pass of ProcessMessages is skipped for, in nanoseconds.
constexpr qint64 LongestSkip = 1000000;

// The memory an error box is made in when memory has run out: under a limit of the address
// space (ulimit -v) a box that Qt cannot make crashes the program inside Qt. The first box a
// program shows takes about 1 MB (its icon looked up in the theme, its window's pixels); this
// leaves room for more. It is address space only: no page of it is ever touched.
constexpr std::size_t BoxReserveBytes = std::size_t{4} * 1024 * 1024;

bool IsEmpty(QStringView text) {
    return text.isEmpty();
}
bool IsEmpty(const char *text) {
    return *text == '\0';
}
bool EndsWithFullStop(QStringView text) {
    return text.endsWith(QLatin1Char('.'));
}
bool EndsWithFullStop(const char *text) {
    const std::size_t length = std::strlen(text);
    return length > 0 && text[length - 1] == '.';
}
} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {
    Application = this;
    FTitle = QFileInfo(applicationFilePath()).completeBaseName();
    // The loop in Run() ends on the terminate mark alone, never because a window was hidden.
    setQuitOnLastWindowClosed(false);
    TakeBoxReserve();
}

TApplication::~TApplication() {
    DestroyForms();
    std::free(FBoxReserve);
    Application = nullptr;
}

void TApplication::Initialize() {}

void TApplication::AdoptForm(QWidget *form) {
    FForms.append({QPointer<QObject>(form), form});
    if (!FMainForm) {
        FMainForm = form;
        FMainWidget = form;
    }
}

void TApplication::Run() {
    if (QWidget *form = MainForm()) {
        form->show();
    }
    while (!FTerminated) {
        processEvents(QEventLoop::WaitForMoreEvents);
        // Nothing is on the stack out here, so objects whose deletion was deferred before
        // the loop started can go now (Qt deletes them only inside an exec() otherwise).
        sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void TApplication::ProcessMessages() {
    // A run calls this after every search event, hundreds of thousands of times a second; a
    // full pass costs a poll of the dispatcher's file descriptors and the glib sources' rounds,
    // more than the search itself. Whatever arrives wakes the dispatcher or waits in the posted
    // list, which the probe sees, so a pass is skipped only when it would find nothing but
    // timers (and file descriptors nothing else tells of), and then not for long.
    if (FProbe.Quiet() && FSinceFullPass.isValid() && FSinceFullPass.nsecsElapsed() < LongestSkip) {
        return;
    }
    FSinceFullPass.start();
    processEvents(QEventLoop::AllEvents);
    // Dispatching window-system events posts follow-up work (update requests, layout
    // requests); hand it out too, so that the window is up to date when this returns.
    sendPostedEvents();
}

void TApplication::Terminate() {
    FTerminated = true;
    // Run() may be blocked waiting for the next message; let it look at the mark.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance()) {
        dispatcher->wakeUp();
    }
}

QString TApplication::ErrorBoxText(const QString &message) {
    if (message.isEmpty() || message.endsWith(QLatin1Char('.'))) {
        return message;
    }
    return message + QLatin1Char('.');
}

QString TApplication::ErrorLine(const QString &message, const QString &informative) const {
    QString line = Title() + QLatin1Char(':');
    for (const QString &text : {ErrorBoxText(message), informative}) {
        if (!text.isEmpty()) {
            line += QLatin1Char(' ') + text.simplified();
        }
    }
    return line;
}

bool TApplication::CanShowBoxes() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void TApplication::ShowException(const std::exception *error) {
    ShowException(error, QString());
}

void TApplication::ShowException(const QString &message) {
    const bool room = MakeRoomForBox();
    try {
        ShowErrorBox(message, QString(), room);
    } catch (const std::bad_alloc &) {
        WriteErrorLineWithoutMemory(QStringView(message), QStringView());
    }
    TakeBoxReserveOrEnd();
}

void TApplication::ShowException(const std::exception *error, const QString &informative) {
    const char *what = error ? error->what() : "";
    const bool room = MakeRoomForBox();
    try {
        ShowErrorBox(QString::fromUtf8(what), informative, room);
    } catch (const std::bad_alloc &) {
        WriteErrorLineWithoutMemory(what, informative);
    }
    TakeBoxReserveOrEnd();
}

bool TApplication::MakeRoomForBox() {
    if (FBoxReserve != nullptr) {
        std::free(FBoxReserve);
        FBoxReserve = nullptr;
        return true;
    }
    // Held in a volatile, so that no compiler drops the allocation as one nobody uses.
    void *volatile room = std::malloc(BoxReserveBytes);
    const bool had = room != nullptr;
    std::free(room);
    return had;
}

void TApplication::TakeBoxReserve() {
    if (FBoxReserve == nullptr) {
        FBoxReserve = std::malloc(BoxReserveBytes);
    }
}

void TApplication::TakeBoxReserveOrEnd() {
    TakeBoxReserve();
    if (FBoxReserve == nullptr) {
        std::fflush(stderr);
        std::_Exit(OutOfMemoryExitCode);
    }
}

template <class TText>
void TApplication::WriteErrorLineWithoutMemory(TText message, QStringView informative) const {
    WriteToStandardError(QStringView(FTitle));
    WriteToStandardError(":");
    if (!IsEmpty(message)) {
        WriteToStandardError(" ");
        WriteToStandardError(message);
        if (!EndsWithFullStop(message)) {
            WriteToStandardError(".");
        }
    }
    if (!informative.isEmpty()) {
        WriteToStandardError(" ");
        WriteToStandardError(informative);
    }
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void TApplication::ShowErrorBox(const QString &message, const QString &informative, bool room) {
    // Whoever started the program from a terminal, or reads its journal, learns of the
    // failure too, also where no box can be shown.
    std::fprintf(stderr, "%s\n", ErrorLine(message, informative).toLocal8Bit().constData());
    std::fflush(stderr);
    if (!CanShowBoxes() || !room) {
        return;
    }
    try {
        QMessageBox box(QMessageBox::Critical, Title(), ErrorBoxText(message), QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        if (!informative.isEmpty()) {
            box.setInformativeText(informative);
        }
        box.exec();
    } catch (const std::bad_alloc &) {
        // The line has told it; a box half made is no box.
        return;
    }
}

void TApplication::DestroyForms() {
    const auto forms = std::exchange(FForms, {});
    QWidget *mainForm = MainForm();
    for (qsizetype i = forms.size() - 1; i >= 0; --i) {
        if (forms[i].first && forms[i].second != mainForm) {
            delete forms[i].second;
        }
    }
    delete mainForm;
}

// Closing the main form ends the application, but the form stays on the screen until the
// loop in Run() has ended: a search may still be on the stack below the handler that
// received the close, and it must unwind before the form goes.
bool TApplication::CloseMainForm(QObject *receiver, QEvent *event) {
    const bool result = QApplication::notify(receiver, event);
    if (event->isAccepted()) {
        Terminate();
        event->ignore();
    }
    return result;
}

bool TApplication::notify(QObject *receiver, QEvent *event) {
    try {
        if (event->type() == QEvent::Close && receiver && receiver == FMainForm.data()) {
            return CloseMainForm(receiver, event);
        }
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        // A close whose handler failed is not a close.
        if (event->type() == QEvent::Close) {
            event->ignore();
        }
        ShowException(&error);
    } catch (...) {
        if (event->type() == QEvent::Close) {
            event->ignore();
        }
        ShowException(QString());
    }
    return false;
}
