// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "CountingCallback.h"

std::uint64_t CountedCalls = 0;
std::array<std::uint64_t, 6> CountedEvents{};

std::int32_t CountCall(const std::uint8_t *, std::uint32_t, std::int32_t, std::int32_t,
                       std::int32_t, std::int32_t) {
    ++CountedCalls;
    return 0;
}

std::int32_t CountEventCall(const std::uint8_t *, std::uint32_t event, std::int32_t, std::int32_t,
                            std::int32_t, std::int32_t) {
    // The search sends nothing but codes 0 to 5; the mask keeps the index in range anyway.
    ++CountedEvents[event % CountedEvents.size()];
    return 0;
}
