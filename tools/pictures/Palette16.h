// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Picture.h"

#include <cstdint>
#include <vector>

namespace Pictures {

// Indices into the 16-colour palette of the glyphs and the icon.
enum TColour16 : std::uint8_t {
    Black,
    Maroon,
    Green,
    Olive,
    Navy,
    Purple,
    Teal,
    Grey,
    Silver,
    Red,
    Lime,
    Yellow,
    Blue,
    Fuchsia,
    Aqua,
    White,
};

// The Windows 16-colour palette; the softer greys are #7F7F7F and #BFBFBF.
std::vector<TRgb> Palette16(bool softGreys);

} // namespace Pictures
