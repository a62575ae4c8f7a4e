// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "Picture.h"

#include <stdexcept>
#include <utility>

namespace Pictures {

namespace {

// Stores both kinds of picture as one array, row after row from the top. Every pixel read or write
// in either class goes through this offset, which throws for coordinates outside the picture; at
// width 32, (3, 2) is element 67.
std::size_t PixelOffset(int x, int y, int width, int height) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        throw std::out_of_range("pixel outside the picture");
    }
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
}

} // namespace

TIndexedPicture::TIndexedPicture(int width, int height, int bitsPerPixel, std::vector<TRgb> palette)
    : FWidth(width), FHeight(height), FBitsPerPixel(bitsPerPixel), FPalette(std::move(palette)),
      FPixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0) {
    if (bitsPerPixel != 4 && bitsPerPixel != 8) {
        throw std::invalid_argument("palette pictures have 4 or 8 bits per pixel");
    }
    // Tests the member, as the parameter has already been moved from. A palette with at least one
    // colour also makes the initial index 0 of every pixel valid.
    if (FPalette.empty() || FPalette.size() > (std::size_t{1} << bitsPerPixel)) {
        throw std::invalid_argument("palette does not fit the pixel depth");
    }
}

std::uint8_t TIndexedPicture::GetPixel(int x, int y) const {
    return FPixels[PixelOffset(x, y, FWidth, FHeight)];
}

void TIndexedPicture::SetPixel(int x, int y, std::uint8_t index) {
    // Keeps every stored index within the palette, so it also fits the pixel depth.
    if (index >= FPalette.size()) {
        throw std::out_of_range("colour index outside the palette");
    }
    FPixels[PixelOffset(x, y, FWidth, FHeight)] = index;
}

// Reversed corners fill nothing. A rectangle reaching outside throws at the first bad pixel,
// leaving those before it painted.
void TIndexedPicture::FillRect(int x0, int y0, int x1, int y1, std::uint8_t index) {
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            SetPixel(x, y, index);
        }
    }
}

TRgbPicture::TRgbPicture(int width, int height)
    : FWidth(width), FHeight(height),
      FPixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

TRgb TRgbPicture::GetPixel(int x, int y) const {
    return FPixels[PixelOffset(x, y, FWidth, FHeight)];
}

void TRgbPicture::SetPixel(int x, int y, TRgb colour) {
    FPixels[PixelOffset(x, y, FWidth, FHeight)] = colour;
}

} // namespace Pictures
