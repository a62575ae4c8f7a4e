// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// The library that the unloadable platform plugin (UnloadablePlatform.cpp) needs and the
// dynamic loader cannot find.
int MissingLibraryValue() {
    return 1;
}
