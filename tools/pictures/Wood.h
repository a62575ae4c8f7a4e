// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Picture.h"

#include <cstdint>
#include <vector>

namespace Pictures {

constexpr int SquareSize = 40;

enum class TWoodKind { Light, Dark };

struct TColourCount {
    TRgb Colour;
    int Count;
};

// The colours of an empty square, most frequent first, with their pixel counts (together
// SquareSize * SquareSize).
const std::vector<TColourCount> &WoodColours(TWoodKind kind);

// One palette index (into WoodColours) per pixel, row by row from the top, so that every
// colour covers exactly its count. The seed picks the grain.
std::vector<std::uint8_t> WoodPixels(TWoodKind kind, std::uint64_t seed);

// The empty square: 8 bits per pixel, the wood colours at the start of the palette.
TIndexedPicture MakeEmptySquare(TWoodKind kind, std::uint64_t seed);

// A wood colour on the 5-6-5 grid of the queen pictures. The empty squares' colours are
// 5 bits a channel; green gets its sixth bit as a plain doubling of the 5-bit value.
TRgb WoodOn565(TRgb colour);

} // namespace Pictures
