// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include "DispatcherProbe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>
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
    template <class TForm> void CreateForm(TForm *&reference) {
        void *memory = ::operator new(sizeof(TForm));
        reference = static_cast<TForm *>(memory);
        try {
            new (memory) TForm(nullptr);
        } catch (...) {
            reference = nullptr;
            ::operator delete(memory);
            throw;
        }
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

    // The standard error box: error icon, one OK button, titled with Title(); the text is
    // the message with a full stop added when it is not empty and doesn't end in one.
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
    void ShowErrorBox(const QString &message, const QString &informative);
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
    TDispatcherProbe FProbe;
    QElapsedTimer FSinceFullPass;
};

// The one application object; exists from TApplication's construction to its destruction.
extern TApplication *Application;
