// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "Random.h"

namespace Pictures {

namespace {

// Supplies repeatable pseudo-random numbers in pure integer arithmetic. There are two routes
// through the bit mixer: a generator that advances its state and mixes it on each draw, and a
// stateless hash of seed and lattice indices. Noise uses the hash, so its values do not depend on
// the order in which positions are asked for. Each position is split into a lattice cell and a
// smoothed weight, which then blends the neighbouring lattice values.
std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Plain division rounds toward zero, which would fold the cells either side of zero into one. With
// a span of 768, position -1 gives index -1 here, so the offset within the cell is 767, not -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

constexpr std::int64_t One = 65536;

// Hermite smoothstep of t in [0, One): no kinks at the lattice points.
std::int64_t Smooth(std::int64_t t) {
    return t * t / One * (3 * One - 2 * t) / One;
}

std::int64_t Lerp(std::int64_t a, std::int64_t b, std::int64_t t) {
    return a + (b - a) * t / One;
}

struct TCellPosition {
    std::int64_t Index;
    std::int64_t Weight; // in [0, One)
};

TCellPosition Locate(std::int64_t pos256, std::int64_t cell) {
    const std::int64_t span = cell * 256;
    const std::int64_t index = FloorDiv(pos256, span);
    const std::int64_t within = pos256 - index * span;
    // Halfway through a cell, t is 32768 and the weight is also 32768; elsewhere the curve
    // flattens toward the lattice points.
    return {index, Smooth(within * One / span)};
}

} // namespace

std::uint64_t TSplitMix64::Next() {
    FState += 0x9E3779B97F4A7C15ULL;
    return Mix(FState);
}

std::int64_t TSplitMix64::Below(std::int64_t bound) {
    return static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(bound));
}

std::int64_t LatticeValue(std::uint64_t seed, std::int64_t i, std::int64_t j) {
    // The nested mixing gives i and j different roles, so (1, 2) and (2, 1) get separate keys.
    // Negative indices wrap to unsigned, which is well defined.
    const std::uint64_t key =
        Mix(seed ^ Mix(static_cast<std::uint64_t>(i) * 0x9E3779B97F4A7C15ULL ^
                       Mix(static_cast<std::uint64_t>(j) + 0x632BE59BD9B4E019ULL)));
    return static_cast<std::int64_t>(key >> 48);
}

std::int64_t ValueNoise1(std::uint64_t seed, std::int64_t pos256, std::int64_t cell) {
    const TCellPosition p = Locate(pos256, cell);
    return Lerp(LatticeValue(seed, p.Index), LatticeValue(seed, p.Index + 1), p.Weight);
}

std::int64_t ValueNoise2(std::uint64_t seed, std::int64_t x256, std::int64_t y256,
                         std::int64_t cellX, std::int64_t cellY) {
    const TCellPosition px = Locate(x256, cellX);
    const TCellPosition py = Locate(y256, cellY);
    const std::int64_t top = Lerp(LatticeValue(seed, px.Index, py.Index),
                                  LatticeValue(seed, px.Index + 1, py.Index), px.Weight);
    const std::int64_t bottom = Lerp(LatticeValue(seed, px.Index, py.Index + 1),
                                     LatticeValue(seed, px.Index + 1, py.Index + 1), px.Weight);
    return Lerp(top, bottom, py.Weight);
}

} // namespace Pictures
