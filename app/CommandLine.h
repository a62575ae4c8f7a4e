// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

// What the program was started with, read and answered before there is an application object
// (which needs a display): the command line, and the scale factor Qt will read.
#include "FailedStart.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

// What the command line asks for before a window can be made: the help, the version or the
// refusal of what is nobody's option, each with its exit code; or nullopt, the window is to be
// made, and start then holds what the start needs to say why it failed.
std::optional<int> AnswerCommandLine(int argc, char **argv, TStart &start);

// Qt scales by QT_SCALE_FACTOR what it reads there as a number, also 0, a factor below it or an
// infinite one: then no window can be shown, and the program would wait for a close that can
// never come. Such a factor is left out, and the program says so.
void LeaveOutScaleFactorOfNoSize(char **argv);

// A word of the command line or of the environment as an error line shows it: in quotes, with
// every byte that is not part of a printable character written as \xHH (and the quote and the
// backslash escaped), so that no terminal control sequence reaches the terminal through it.
QString Quoted(QByteArrayView bytes);

// One line on standard error, at once.
void WriteErrorLine(const QString &line);
