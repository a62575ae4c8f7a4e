// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include "../pictures/Picture.h"

#include <array>

namespace Pictures {

#ifndef VARNHOLT_ICON_SIZES
#error "VARNHOLT_ICON_SIZES lists the icon sizes (the top-level CMakeLists.txt)"
#endif

// The sizes a freedesktop icon theme looks for, as the build lists them.
inline constexpr std::array IconSizes{VARNHOLT_ICON_SIZES};

// The program icon drawn for one size: the same chessboard, figure 8 and first solution as the
// 32 x 32 Windows icon, but with the board filling the picture, each square size / 8 pixels.
// Sizes are drawn from a 16, 24 or 32 pixel drawing enlarged by a whole factor, never scaled
// by a fraction, so no pixel is blurred. Throws std::invalid_argument for any other size.
TIndexedPicture MakeIconAtSize(int size);

} // namespace Pictures
