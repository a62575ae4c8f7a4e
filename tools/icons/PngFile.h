#pragma once

#include "../pictures/Picture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Pictures {

// A palette PNG of the picture's own depth (4 or 8 bits), every pixel opaque. The image data
// is a zlib stream of stored (uncompressed) blocks, so the file needs no compression library
// and is the same wherever it is written.
std::vector<std::uint8_t> EncodePng(const TIndexedPicture &picture);

// The checksums PNG and zlib ask for, exposed for the tests.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);
std::uint32_t Adler32(std::span<const std::uint8_t> bytes);

} // namespace Pictures
