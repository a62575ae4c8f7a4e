// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <vector>

namespace Pictures {

struct TRgb {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;

    friend bool operator==(const TRgb &, const TRgb &) = default;
};

constexpr TRgb RgbFromHex(std::uint32_t hex) {
    return TRgb{static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
                static_cast<std::uint8_t>(hex)};
}

// A palette picture: each pixel is an index into its palette. Coordinates count from the
// top-left pixel; the file writers turn the rows round.
class TIndexedPicture {
public:
    TIndexedPicture(int width, int height, int bitsPerPixel, std::vector<TRgb> palette);

    int GetWidth() const { return FWidth; }
    int GetHeight() const { return FHeight; }
    int GetBitsPerPixel() const { return FBitsPerPixel; }
    const std::vector<TRgb> &GetPalette() const { return FPalette; }

    std::uint8_t GetPixel(int x, int y) const;
    void SetPixel(int x, int y, std::uint8_t index);
    // Fills the rectangle whose corners (inclusive) are (x0, y0) and (x1, y1).
    void FillRect(int x0, int y0, int x1, int y1, std::uint8_t index);

private:
    int FWidth;
    int FHeight;
    int FBitsPerPixel;
    std::vector<TRgb> FPalette;
    std::vector<std::uint8_t> FPixels;
};

class TRgbPicture {
public:
    TRgbPicture(int width, int height);

    int GetWidth() const { return FWidth; }
    int GetHeight() const { return FHeight; }

    TRgb GetPixel(int x, int y) const;
    void SetPixel(int x, int y, TRgb colour);

private:
    int FWidth;
    int FHeight;
    std::vector<TRgb> FPixels;
};

} // namespace Pictures
