// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "AllocationProbe.h"

#include <cstdlib>
#include <new>

namespace {

// Replaces the program's global array operators with versions on malloc and free that keep count
// while a probe is alive. The operators have no probe object to reach, so the state lives in these
// variables: the constructor resets and arms them, the operators update them, the getters read
// them and the destructor disarms.
bool Armed = false;
bool FailAllocations = false;
std::size_t Allocations = 0;
std::size_t LastSize = 0;
std::ptrdiff_t Live = 0;

} // namespace

void *operator new[](std::size_t size) {
    if (Armed) {
        // Thrown before the counters change, so a refused allocation leaves them as they were.
        if (FailAllocations) {
            throw std::bad_alloc();
        }
        ++Allocations;
        ++Live;
        LastSize = size;
    }
    // malloc(0) may return null; a C++ allocation must not.
    if (void *block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void operator delete[](void *block) noexcept {
    if (Armed && block != nullptr) {
        // Blocks from before the probe count here too, which can take the signed Live below zero.
        --Live;
    }
    std::free(block);
}

// Forwards to the unsized form, so each block is counted and freed once.
void operator delete[](void *block, std::size_t) noexcept {
    operator delete[](block);
}

TAllocationProbe::TAllocationProbe() {
    Allocations = 0;
    LastSize = 0;
    Live = 0;
    FailAllocations = false;
    Armed = true;
}

TAllocationProbe::~TAllocationProbe() {
    Armed = false;
    FailAllocations = false;
}

std::size_t TAllocationProbe::GetAllocations() const {
    return Allocations;
}
std::size_t TAllocationProbe::GetLastAllocationSize() const {
    return LastSize;
}
std::ptrdiff_t TAllocationProbe::GetLive() const {
    return Live;
}
void TAllocationProbe::SetFailAllocations(bool fail) {
    FailAllocations = fail;
}
