// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// Our own generator and noise, all in integers, so that the pictures come out the same
// with every compiler, library and optimisation level.
namespace Pictures {

// SplitMix64 (Steele, Lea, Flood 2014).
class TSplitMix64 {
public:
    explicit TSplitMix64(std::uint64_t seed) : FState(seed) {}

    std::uint64_t Next();
    // A value in [0, bound); bound must be positive.
    std::int64_t Below(std::int64_t bound);

private:
    std::uint64_t FState;
};

// A value in [0, 65535] fixed by the seed and the lattice point.
std::int64_t LatticeValue(std::uint64_t seed, std::int64_t i, std::int64_t j = 0);

// Smooth value noise in [0, 65535]. Positions are in 1/256 pixel; the lattice has one point
// every cell pixels (cellX, cellY for the 2-D one).
std::int64_t ValueNoise1(std::uint64_t seed, std::int64_t pos256, std::int64_t cell);
std::int64_t ValueNoise2(std::uint64_t seed, std::int64_t x256, std::int64_t y256,
                         std::int64_t cellX, std::int64_t cellY);

} // namespace Pictures
