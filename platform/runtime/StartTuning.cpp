// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "StartTuning.h"

#include <cstddef>
#include <system_error>

#include <fontconfig/fontconfig.h>

#ifdef __GLIBC__
#include <malloc.h>
#include <pthread.h>
#endif

namespace {

// The stack of a thread the program does not start itself.
constexpr std::size_t ThreadStackBytes = std::size_t{1024} * 1024;

} // namespace

void ReserveLittleAddressSpace() {
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
    pthread_attr_t attributes;
    // Attributes that could not be initialised must be neither set nor destroyed, hence the
    // nesting. If a step fails, new threads simply keep the default stack.
    if (pthread_attr_init(&attributes) == 0) {
        if (pthread_attr_setstacksize(&attributes, ThreadStackBytes) == 0) {
            pthread_setattr_default_np(&attributes);
        }
        pthread_attr_destroy(&attributes);
    }
#endif
}

TFontConfigReader::TFontConfigReader() {
    try {
        FReader.emplace([] { FcInit(); });
    } catch (const std::system_error &) {
        FcInit();
    }
}

TFontConfigReader::~TFontConfigReader() {
    // Destroying a std::thread that is still joinable would end the program.
    Join();
}

void TFontConfigReader::Join() {
    // After the first join the thread is no longer joinable, so a further call, such as the
    // destructor's, does nothing.
    if (FReader && FReader->joinable()) {
        FReader->join();
    }
}
