// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include "../pictures/Picture.h"

#include <cstdint>
#include <vector>

namespace Pictures {

// A palette PNG of the picture's own depth (4 or 8 bits), every pixel opaque, with no time
// stamp or text. The image data is deflated by zlib at a fixed level and strategy, so the same
// picture gives the same bytes on every run and wherever the same zlib is linked.
std::vector<std::uint8_t> EncodePng(const TIndexedPicture &picture);

} // namespace Pictures
