// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Picture.h"
#include "Wood.h"

#include <array>
#include <cstdint>

namespace Pictures {

// One row of the queen: every pixel from First to Last (inclusive) belongs to the figure.
struct TQueenRow {
    int Row;
    int First;
    int Last;
};

// The queen of both queen pictures, top to bottom, centred on column 20.
extern const std::array<TQueenRow, 23> QueenOutline;

// Wood of the kind with the queen standing on it; 24 bits, every colour on the 5-6-5 grid.
TRgbPicture MakeQueenSquare(TWoodKind kind, std::uint64_t seed);

enum class TGlyphSymbol { Stop, Pause, Play };

// A 32 x 16 button glyph: the normal image on the left, the disabled one on the right.
TIndexedPicture MakeGlyph(TGlyphSymbol symbol);

// The 32 x 32 program icon: a little chessboard with a figure 8 and the first solution.
TIndexedPicture MakeIcon();

} // namespace Pictures
