// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

// How a start that fails ends: with the program's own line on standard error and exit code 1,
// not with Qt's abort (exit code 134, with advice to reinstall) or std::terminate's.

// Qt ends the program when the application object cannot start the window system it was given:
// a display where no server runs, a platform plugin that cannot be loaded. While the application
// object starts, what Qt says is held back. Its fatal message becomes the program's own line,
// which `report` writes (inside Qt's message handler, where Qt hands no message to a handler),
// and exit code 1; only debug output, which is off unless asked for (QT_DEBUG_PLUGINS,
// QT_LOGGING_RULES), is written before it. Messages of Qt's other threads pass at once.
using TStartFailureReport = void (*)();
void HoldQtMessagesWhileStarting(TStartFailureReport report);
// Once the application object has started, Qt's messages go out again, those held first, as Qt
// would have written them.
void LetQtSpeak();

// An exception out of the start that nothing catches (out of memory, as under a limit of the
// address space, while the command line is read, the application object starts or the window is
// made) would end the program in std::terminate, with an abort. Until RestoreTerminateHandler(),
// it ends with the program's line, as an error box writes it ("programName: what."), written
// without a byte of memory taken, and exit code 1, or the error box's code for memory that ran
// out. programName must outlive the start.
void InstallStartTerminateHandler(const char *programName);
void RestoreTerminateHandler();
