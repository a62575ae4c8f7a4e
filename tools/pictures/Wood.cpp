// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "Wood.h"

#include "Random.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace Pictures {

namespace {

// Builds wooden squares whose colours occur in exactly prescribed numbers. A noise field gives
// each pixel a brightness, the pixels are ranked by it, and the colours, sorted from dark to
// light, are dealt out along that ranking. The tables therefore fix how often a colour appears,
// while the seed only decides where. An entry's position in its table is also its palette index,
// so pixels and palette must both follow table order.
const std::vector<TColourCount> LightWood = {
    {RgbFromHex(0xDEAD7B), 525}, {RgbFromHex(0xDEB584), 369}, {RgbFromHex(0xE7B57B), 246},
    {RgbFromHex(0xE7B584), 137}, {RgbFromHex(0xE7AD73), 101}, {RgbFromHex(0xD6A57B), 78},
    {RgbFromHex(0xDEB58C), 53},  {RgbFromHex(0xE7BD8C), 50},  {RgbFromHex(0xF7BD84), 24},
    {RgbFromHex(0xD6A584), 11},  {RgbFromHex(0xDEAD8C), 3},   {RgbFromHex(0xEFB573), 3},
};

const std::vector<TColourCount> DarkWood = {
    {RgbFromHex(0x7B5A42), 772}, {RgbFromHex(0x846342), 369}, {RgbFromHex(0x735A4A), 145},
    {RgbFromHex(0x7B5231), 124}, {RgbFromHex(0x8C634A), 101}, {RgbFromHex(0x6B5242), 48},
    {RgbFromHex(0x735231), 17},  {RgbFromHex(0x845A42), 12},  {RgbFromHex(0x735A31), 6},
    {RgbFromHex(0x7B5A31), 6},
};

// The weights add up to 1000 and the sum is not scaled back, since it is only compared with other
// lumas.
std::int64_t Luma(TRgb c) {
    return 299 * c.R + 587 * c.G + 114 * c.B;
}

constexpr std::int64_t Half = 32768;

// Sideways drift of the grain down the square, in 1/256 pixel.
std::int64_t GrainDrift(std::uint64_t seed, int y, std::int64_t amplitude256) {
    // Centring the noise on zero lets the grain drift both ways: an amplitude of 512 gives -512 to
    // 511, about two pixels to either side. Near the left edge the shifted position can thus be
    // negative.
    return (ValueNoise1(seed, std::int64_t{y} * 256, 29) - Half) * amplitude256 / Half;
}

// A brightness for each pixel: the wood's look lies in this field, the colours follow from
// its ranks.
std::vector<std::int64_t> GrainField(TWoodKind kind, std::uint64_t seed) {
    TSplitMix64 speckle(seed ^ 0x5EC1E5ULL);
    std::vector<std::int64_t> field;
    field.reserve(SquareSize * SquareSize);
    for (int y = 0; y < SquareSize; ++y) {
        for (int x = 0; x < SquareSize; ++x) {
            const std::int64_t x256 = std::int64_t{x} * 256;
            const std::int64_t y256 = std::int64_t{y} * 256;
            // One number is drawn per pixel in row order, so changing the loop order or adding a
            // draw would change the speckle of the pictures.
            const std::int64_t noise = speckle.Below(65536);
            std::int64_t value = 0;
            if (kind == TWoodKind::Light) {
                // Pale wood: soft mottling and a faint, wavy grain under a fine speckle.
                const std::int64_t along = x256 + GrainDrift(seed + 1, y, 2 * 256);
                const std::int64_t grain = ValueNoise1(seed + 2, along, 3);
                const std::int64_t mottle = ValueNoise2(seed + 3, x256, y256, 11, 17);
                // The weighted sum needs no scaling to a brightness range because only its order
                // counts. Speckle has 2 parts in 8 here, against 1 in 9 for dark wood.
                value = 4 * grain + 2 * mottle + 2 * noise;
            } else {
                // Dark wood: streaks running down the square, fine and broad ones, which drift
                // a little sideways; little speckle so that they stay clear.
                const std::int64_t along = x256 + GrainDrift(seed + 1, y, 256);
                const std::int64_t fine = ValueNoise1(seed + 2, along, 2);
                // The offset of 97/256 pixel keeps the broad lattice points from falling on those
                // of the fine streaks.
                const std::int64_t broad = ValueNoise1(seed + 3, along + 97, 6);
                const std::int64_t lengthwise = ValueNoise2(seed + 4, x256, y256, 3, 13);
                value = 4 * fine + 3 * broad + lengthwise + noise;
            }
            field.push_back(value);
        }
    }
    return field;
}

} // namespace

const std::vector<TColourCount> &WoodColours(TWoodKind kind) {
    return kind == TWoodKind::Light ? LightWood : DarkWood;
}

std::vector<std::uint8_t> WoodPixels(TWoodKind kind, std::uint64_t seed) {
    const std::vector<TColourCount> &colours = WoodColours(kind);
    const std::vector<std::int64_t> field = GrainField(kind, seed);

    std::vector<std::size_t> pixelOrder(field.size());
    std::iota(pixelOrder.begin(), pixelOrder.end(), std::size_t{0});
    // A stable sort keeps pixels of equal brightness in row order, so ties come out alike with
    // every standard library.
    std::stable_sort(pixelOrder.begin(), pixelOrder.end(),
                     [&](std::size_t a, std::size_t b) { return field[a] < field[b]; });

    std::vector<std::size_t> colourOrder(colours.size());
    std::iota(colourOrder.begin(), colourOrder.end(), std::size_t{0});
    // Sorts indices, not the table itself, because the pixels must store positions in the unsorted
    // table.
    std::stable_sort(colourOrder.begin(), colourOrder.end(), [&](std::size_t a, std::size_t b) {
        return Luma(colours[a].Colour) < Luma(colours[b].Colour);
    });

    // The darkest colour takes the darkest pixels of the field, and so on up.
    std::vector<std::uint8_t> pixels(field.size(), 0);
    std::size_t next = 0;
    // For light wood the darkest colour is 0xD6A57B, so its index 5 goes to the 78 lowest pixels;
    // 0xD6A584, index 9, takes the next 11.
    for (std::size_t colour : colourOrder) {
        for (int n = 0; n < colours[colour].Count; ++n) {
            pixels[pixelOrder.at(next++)] = static_cast<std::uint8_t>(colour);
        }
    }
    // Counts that add up to too little are caught here; too large a sum already makes at() throw
    // in the loop above.
    if (next != pixels.size()) {
        throw std::logic_error("wood colour counts do not cover the square");
    }
    return pixels;
}

TIndexedPicture MakeEmptySquare(TWoodKind kind, std::uint64_t seed) {
    std::vector<TRgb> palette;
    for (const TColourCount &entry : WoodColours(kind)) {
        palette.push_back(entry.Colour);
    }
    TIndexedPicture picture(SquareSize, SquareSize, 8, palette);
    const std::vector<std::uint8_t> pixels = WoodPixels(kind, seed);
    for (int y = 0; y < SquareSize; ++y) {
        for (int x = 0; x < SquareSize; ++x) {
            picture.SetPixel(x, y, pixels[static_cast<std::size_t>(y * SquareSize + x)]);
        }
    }
    return picture;
}

// Each channel is cut to its top bits and widened again by repeating the highest ones at the
// bottom, so that 0 stays 0 and a red or blue of 255 stays 255. Red 0xDE becomes 27 and returns as
// 0xDE.
TRgb WoodOn565(TRgb colour) {
    const auto expand5 = [](std::uint8_t v) {
        const int bits = v >> 3;
        return static_cast<std::uint8_t>((bits << 3) | (bits >> 2));
    };
    // The lowest of the six green bits is always 0: 0xAD gives 21, doubled to 42, which widens to
    // 0xAA. Full green therefore ends at 251, not 255.
    const int green6 = (colour.G >> 3) << 1;
    return TRgb{expand5(colour.R), static_cast<std::uint8_t>((green6 << 2) | (green6 >> 4)),
                expand5(colour.B)};
}

} // namespace Pictures
