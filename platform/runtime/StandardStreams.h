// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QStringView>

// Gives each of the standard descriptors 0, 1 and 2 that the program was started without (a
// launcher's `>&-`) an open file, before anything else can open a descriptor and get that
// number: the X connection or an event descriptor that became "standard error" would receive
// whatever Qt writes there. They are opened on the null device against their use (standard
// input for writing, standard output and error for reading), so that a write to a stream that
// was closed still fails, as it did, instead of vanishing.
//
// Call it first thing in main().
void OpenClosedStandardStreams();

// Write text to standard error in UTF-8 (Qt's local encoding on Unix) without taking any
// memory, so that they can also tell of memory that ran out. Line breaks and the other control
// characters are written as spaces: what they write stays on one line. They write no line
// break of their own.
void WriteToStandardError(QStringView text);
void WriteToStandardError(const char *utf8);

// Keeps standard error quiet while it lives: what is written there goes to the null device (where
// the platform can redirect a descriptor; elsewhere nothing changes). For work whose own
// messages would only come between the program's line and its reader.
class TQuietStandardError {
public:
    TQuietStandardError();
    ~TQuietStandardError();
    TQuietStandardError(const TQuietStandardError &) = delete;
    TQuietStandardError &operator=(const TQuietStandardError &) = delete;

private:
    int FSaved = -1;
};
