// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "StandardStreams.h"

#if defined(__unix__) || defined(__APPLE__)
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

void OpenClosedStandardStreams() {
#if defined(__unix__) || defined(__APPLE__)
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // The lowest free number is this one: the descriptors below it are open by now. It stays
        // open across exec, as a standard descriptor does.
        const int mode = descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY;
        const int opened = open("/dev/null", mode);
        if (opened != -1 && opened != descriptor) {
            close(opened);
        }
    }
#endif
}
