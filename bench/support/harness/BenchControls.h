// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// The main window's controls, found by their names among the application's top-level widgets
// and driven through Qt's own classes, so that the same code drives this tree's window and,
// loaded into it, any other build's.
#pragma once

#include <QApplication>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include <utility>

namespace bench {

// The control of that name and class, or nullptr.
template <class T> T *Find(const char *name) {
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (T *found = top->findChild<T *>(QString::fromLatin1(name))) {
            return found;
        }
    }
    return nullptr;
}

[[noreturn]] void NoControl(const char *name);

// The control of that name and class; ends the process where there is none.
template <class T> T *Control(const char *name) {
    T *control = Find<T>(name);
    if (control == nullptr) {
        NoControl(name);
    }
    return control;
}

// Checks or clears a check box of the window, as a click on it does.
void SetOption(const char *name, bool on);

// The options of a run under measurement: nothing that pauses or waits (single step and pause
// after a solution off, the speed bar at its fastest), placements animated and text messages
// shown as asked.
void SetRunOptions(bool animate, bool text);

// The board size in the size edit.
int GridSize();

// The size spinner's buttons, the upper one first.
std::pair<QToolButton *, QToolButton *> SpinnerButtons();

// Clicks the size spinner's buttons until the size is the one asked. The new board is drawn
// with the next message pass.
void StepSizeTo(int size);

// Clicks Play; a run returns from the click once it has ended.
void Play();

// The count of solutions that status panel 1 shows; -1 where it shows none.
int ShownSolutions();

} // namespace bench
