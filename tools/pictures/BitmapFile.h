// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Picture.h"

#include <cstdint>
#include <vector>

namespace Pictures {

// Uncompressed Windows bitmaps, bottom row first. A 4-bit picture gets a 16-entry palette,
// an 8-bit one a 256-entry palette (unused entries black).
std::vector<std::uint8_t> EncodeBmp(const TIndexedPicture &picture);
std::vector<std::uint8_t> EncodeBmp(const TRgbPicture &picture);

// A Windows icon holding one 4-bit picture; its AND mask is all zero, so every pixel is
// opaque.
std::vector<std::uint8_t> EncodeIco(const TIndexedPicture &picture);

} // namespace Pictures
