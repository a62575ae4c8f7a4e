// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include "DispatcherProbe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QWidget>

#include <exception>
#include <new>
#include <utility>

// The application object: owns the main form, runs the message loop, shows escaped
// exceptions in the standard error box and keeps the terminate mark.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    void Initialize();

    // Creates a form. `reference` is set before the form's constructor runs, so that
    // everything the constructor calls can reach the form through it; if construction
    // throws, `reference` is null again and the exception passes on. The first form
    // created becomes the main form: closing it terminates the application. Forms are
    // owned by the application and destroyed with it (or by DestroyForms()).
    // The memory goes back as the exception unwinds, not in a handler here: an exception that
    // no caller catches then meets std::terminate where it was thrown, and never unwinds a
    // form half made, whose widgets' destructors could crash inside Qt.
    template <class TForm> void CreateForm(TForm *&reference) {
        struct TUnmade {
            TForm *&Reference;
            void *Memory;
            bool Made = false;
            ~TUnmade() {
                if (!Made) {
                    Reference = nullptr;
                    ::operator delete(Memory);
                }
            }
        } unmade{reference, ::operator new(sizeof(TForm))};
        reference = static_cast<TForm *>(unmade.Memory);
        new (unmade.Memory) TForm(nullptr);
        unmade.Made = true;
        AdoptForm(reference);
    }

    // Shows the main form, then handles messages until the terminate mark is set.
    void Run();
    // Handles every pending message and returns; never waits for new ones. When nothing has
    // arrived since the last pass (no posted event, no window-system event, the dispatcher not
    // woken) the pass is skipped, for at most a millisecond, so that a timer is never later
    // than that.
    void ProcessMessages();
    // Sets the terminate mark: the loop in Run() ends after the message in hand.
    void Terminate();
    bool Terminated() const { return FTerminated; }

    // The exit code of a program that ended because its memory ran out.
    static constexpr int OutOfMemoryExitCode = 3;

    // The standard error box: error icon, one OK button, titled with Title(); the text is
    // the message with a full stop added when it is not empty and doesn't end in one.
    // A box is made in memory kept for it, so that it can also tell of memory that ran out;
    // where there is no room for it, its line on standard error is all. Once memory has run
    // out, Qt can fail on the next event in ways no exception tells of (a crash): after the
    // box, the program goes on only when it has the memory for the next box back, and ends
    // with OutOfMemoryExitCode otherwise.
    void ShowException(const std::exception *error);
    void ShowException(const QString &message);
    // The same box with a second, smaller text below the message that says what to do.
    void ShowException(const std::exception *error, const QString &informative);

    QString Title() const { return FTitle; }
    void SetTitle(const QString &title) { FTitle = title; }
    QWidget *MainForm() const { return FMainForm ? FMainWidget : nullptr; }
    // Destroys the forms the application owns (the main form last).
    void DestroyForms();

    // Runs a handler at its boundary: an exception that escapes it is shown in the
    // standard error box and never unwinds into Qt.
    template <class THandler> void CallHandler(THandler &&handler) noexcept {
        try {
            std::forward<THandler>(handler)();
        } catch (const std::exception &error) {
            ShowException(&error);
        } catch (...) {
            ShowException(QString());
        }
    }

    bool notify(QObject *receiver, QEvent *event) override;

private:
    void AdoptForm(QWidget *form);
    // Shows the box when `room` says that there is memory for it.
    void ShowErrorBox(const QString &message, const QString &informative, bool room);
    // Gives the reserve back for a box to be made in, or, without one, tells whether as much
    // memory can be had now.
    bool MakeRoomForBox();
    void TakeBoxReserve();
    void TakeBoxReserveOrEnd();
    // The box's line, written where even the line's text could not be made.
    template <class TText>
    void WriteErrorLineWithoutMemory(TText message, QStringView informative) const;
    // The text the error box shows for a message.
    static QString ErrorBoxText(const QString &message);
    // The line each error box also writes to standard error: the title, then the box's
    // texts on one line.
    QString ErrorLine(const QString &message, const QString &informative) const;
    // Whether a box can be shown at all: platforms without a screen (offscreen, minimal)
    // would wait for an OK nobody can see.
    static bool CanShowBoxes();
    bool CloseMainForm(QObject *receiver, QEvent *event);

    // Guarded, so that a form deleted by someone else is not deleted twice. The guards hold
    // QObject pointers: notify() compares every receiver with the main form, also while a
    // form is half destroyed, and a QWidget guard would cast it to what it no longer is.
    QPointer<QObject> FMainForm;
    QWidget *FMainWidget = nullptr;
    QList<QPair<QPointer<QObject>, QWidget *>> FForms;
    QString FTitle;
    bool FTerminated = false;
    void *FBoxReserve = nullptr;
    TDispatcherProbe FProbe;
    QElapsedTimer FSinceFullPass;
};

// The one application object; exists from TApplication's construction to its destruction.
extern TApplication *Application;
