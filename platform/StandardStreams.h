// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

// Gives each of the standard descriptors 0, 1 and 2 that the program was started without (a
// launcher's `>&-`) an open file, before anything else can open a descriptor and get that
// number: the X connection or an event descriptor that became "standard error" would receive
// whatever Qt writes there. They are opened on the null device against their use (standard
// input for writing, standard output and error for reading), so that a write to a stream that
// was closed still fails, as it did, instead of vanishing.
//
// Call it first thing in main().
void OpenClosedStandardStreams();
