// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>

// Watches the array allocations (operator new[] / delete[]) that happen while a probe is
// alive, so tests can see the search's board block come and go. This test program replaces
// the global array operators; only one probe may be alive at a time.
class TAllocationProbe {
public:
    TAllocationProbe();
    ~TAllocationProbe();
    TAllocationProbe(const TAllocationProbe &) = delete;
    TAllocationProbe &operator=(const TAllocationProbe &) = delete;

    std::size_t GetAllocations() const;
    std::size_t GetLastAllocationSize() const;
    // Blocks allocated under the probe and not yet freed.
    std::ptrdiff_t GetLive() const;
    // Makes every further array allocation under this probe throw std::bad_alloc.
    void SetFailAllocations(bool fail);
};
