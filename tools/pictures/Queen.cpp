// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "Drawings.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace Pictures {

const std::array<TQueenRow, 23> QueenOutline = {{
    {9, 19, 21},  // ball
    {10, 18, 22}, //
    {11, 19, 21}, //
    {12, 15, 25}, // crown
    {13, 9, 31},  // its points
    {14, 11, 29}, //
    {15, 13, 27}, //
    {16, 14, 26}, //
    {17, 15, 25}, //
    {18, 14, 26}, // band
    {19, 12, 28}, // collar
    {20, 15, 25}, // stem
    {21, 15, 25}, //
    {22, 15, 25}, //
    {23, 15, 25}, //
    {24, 15, 25}, //
    {25, 15, 25}, //
    {26, 14, 26}, // foot
    {27, 12, 28}, //
    {28, 10, 30}, //
    {29, 9, 31},  // base
    {30, 9, 31},  //
    {31, 9, 31},  //
}};

namespace {

constexpr int CentreColumn = 20;
constexpr int FirstRow = 9;

struct TShade {
    TRgb Colour;
    int Count;
};

// The lit side, brightest first. The piece is lit from the left, so everything left of the
// centre column takes these.
const std::vector<TShade> LitSide = {
    {RgbFromHex(0xFFFFFF), 5},  {RgbFromHex(0xFFFBF7), 17}, {RgbFromHex(0xC6C384), 11},
    {RgbFromHex(0xE7C384), 36}, {RgbFromHex(0xE7A284), 17}, {RgbFromHex(0xC6A284), 13},
    {RgbFromHex(0xA5A284), 49},
};

// The shaded side is a one-pixel checker of two sets of colours, each brightest first; the
// two sets meet in every pair of neighbours.
const std::vector<TShade> ShadeOdd = {
    {RgbFromHex(0xA5A284), 5},
    {RgbFromHex(0xC66184), 2},
    {RgbFromHex(0xA5A242), 2},
    {RgbFromHex(0xA56184), 75},
};
const std::vector<TShade> ShadeEven = {
    {RgbFromHex(0x63A284), 2},  {RgbFromHex(0x63A242), 2},  {RgbFromHex(0xA56142), 21},
    {RgbFromHex(0x636184), 15}, {RgbFromHex(0x636142), 46}, {RgbFromHex(0x634142), 1},
};

const TQueenRow *RowAt(int y) {
    const int i = y - FirstRow;
    if (i < 0 || i >= static_cast<int>(QueenOutline.size())) {
        return nullptr;
    }
    return &QueenOutline[static_cast<std::size_t>(i)];
}

bool InQueen(int x, int y) {
    const TQueenRow *row = RowAt(y);
    return row != nullptr && x >= row->First && x <= row->Last;
}

struct TQueenPixel {
    int X;
    int Y;
    int Light;
};

// How much light a pixel of the figure catches. The piece is turned like a column and lit from
// the upper left: on the lit side the light peaks a little left of the middle of each half row
// and falls off towards the centre line; its silhouette and the faces turned downwards stay
// darker, which also outlines the piece on the light wood. Faces turned upwards catch more,
// and rows under an overhang lie in its shadow.
int LightAt(int x, int y) {
    const TQueenRow &row = *RowAt(y);
    int light = 0;
    if (x < CentreColumn) {
        const int across = (x - row.First) * 1000 / (CentreColumn - row.First);
        light = 1000 - std::abs(across - 400) * 8 / 5;
        if (!InQueen(x - 1, y)) {
            light -= 2000;
        }
        // The ball is too small to turn away from the light.
        if (x == CentreColumn - 1 && CentreColumn - row.First > 2) {
            light -= 500;
        }
    } else {
        light = (row.Last - x) * 1000 / (row.Last - CentreColumn + 1);
        if (!InQueen(x + 1, y)) {
            light -= 2000;
        }
    }
    if (!InQueen(x, y - 1)) {
        light += 200;
    }
    const TQueenRow *above = RowAt(y - 1);
    if (above != nullptr && (above->First < row.First || above->Last > row.Last)) {
        light -= 250;
    }
    if (!InQueen(x, y + 1)) {
        light -= 600;
    }
    return light;
}

void Paint(std::vector<TQueenPixel> pixels, const std::vector<TShade> &shades,
           std::vector<TRgb> &figure) {
    std::stable_sort(pixels.begin(), pixels.end(),
                     [](const TQueenPixel &a, const TQueenPixel &b) { return a.Light > b.Light; });
    std::size_t next = 0;
    for (const TShade &shade : shades) {
        for (int n = 0; n < shade.Count; ++n) {
            if (next >= pixels.size()) {
                throw std::logic_error("queen shades exceed the figure");
            }
            const TQueenPixel &p = pixels[next++];
            figure[static_cast<std::size_t>(p.Y * SquareSize + p.X)] = shade.Colour;
        }
    }
    if (next != pixels.size()) {
        throw std::logic_error("queen shades leave part of the figure bare");
    }
}

// The queen's colour for each pixel of the square; pixels outside the figure are unused.
std::vector<TRgb> QueenFigure() {
    std::vector<TQueenPixel> lit;
    std::vector<TQueenPixel> odd;
    std::vector<TQueenPixel> even;
    for (const TQueenRow &row : QueenOutline) {
        for (int x = row.First; x <= row.Last; ++x) {
            const TQueenPixel p{x, row.Row, LightAt(x, row.Row)};
            if (x < CentreColumn) {
                lit.push_back(p);
            } else if ((x + row.Row) % 2 != 0) {
                odd.push_back(p);
            } else {
                even.push_back(p);
            }
        }
    }
    std::vector<TRgb> figure(SquareSize * SquareSize);
    Paint(lit, LitSide, figure);
    Paint(odd, ShadeOdd, figure);
    Paint(even, ShadeEven, figure);
    return figure;
}

} // namespace

TRgbPicture MakeQueenSquare(TWoodKind kind, std::uint64_t seed) {
    const std::vector<TColourCount> &colours = WoodColours(kind);
    const std::vector<std::uint8_t> wood = WoodPixels(kind, seed);
    const std::vector<TRgb> figure = QueenFigure();
    TRgbPicture picture(SquareSize, SquareSize);
    for (int y = 0; y < SquareSize; ++y) {
        for (int x = 0; x < SquareSize; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * SquareSize + x);
            picture.SetPixel(x, y, InQueen(x, y) ? figure[i] : WoodOn565(colours[wood[i]].Colour));
        }
    }
    return picture;
}

} // namespace Pictures
