// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

// The program's line for a start that Qt gave up (platform's HoldQtMessagesWhileStarting).
#include <QString>
#include <QStringList>

// What the start needs to say why it failed, read from the command line before Qt takes it.
struct TStart {
    // The program file's name, from argv[0] as it is.
    const char *ProgramName = "";
    QString NoDisplayAnswers;
    QStringList Platforms;
    QString PlatformPluginPath;
};

// The start that SayWhyTheStartFailed explains.
void SetStartToExplain(const TStart &start);

// Writes the line for a start that Qt gave up to standard error: a platform plugin that cannot
// be loaded, or read, says why (a library it needs is missing, or there is no address space left
// to map it in); a platform that Qt has no plugin for says so; when every plugin loads, its
// display did not answer.
void SayWhyTheStartFailed();
