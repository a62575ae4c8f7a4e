// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "IconSet.h"

#include "../pictures/Drawings.h"
#include "../pictures/Palette16.h"

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Pictures {

namespace {

constexpr int Squares = 8;

bool IsSilver(int row, int column) {
    return (row + column) % 2 == 0;
}

// A small drawing of its own for a size at which the 32-pixel figure cannot be halved cleanly.
struct TSmallIcon {
    int Size;
    int EightLeft;
    int EightTop;
    std::span<const std::string_view> Eight;
    // Each queen's mark is one pixel at this place within its square, row by row.
    std::array<std::array<int, 2>, Squares> MarkOffsets;
};

// The first solution on an 8 x 8 board: the queen's column in each row.
constexpr std::array<int, Squares> FirstSolution = {0, 4, 7, 5, 2, 6, 1, 3};

// Strokes one pixel wide; the upper loop is the narrower, as in the large figure.
constexpr std::array<std::string_view, 10> Eight16 = {
    "..##..", //  3
    ".#..#.", //  4
    ".#..#.", //  5
    "..##..", //  6
    ".#..#.", //  7
    "#....#", //  8
    "#....#", //  9
    "#....#", // 10
    ".#..#.", // 11
    "..##..", // 12
};

// Strokes two pixels wide where they run straight up, as in the large figure.
constexpr std::array<std::string_view, 15> Eight24 = {
    "..#####..", //  4
    ".##...##.", //  5
    ".##...##.", //  6
    ".##...##.", //  7
    "..##.##..", //  8
    "...###...", //  9
    "..##.##..", // 10
    ".##...##.", // 11
    "##.....##", // 12
    "##.....##", // 13
    "##.....##", // 14
    "##.....##", // 15
    "##.....##", // 16
    ".##...##.", // 17
    "..#####..", // 18
};

// Marks sit where the figure leaves them visible: at 16 pixels the square's top-left pixel,
// at 24 its middle, except row 1's, which would vanish under the top of the 8 and so sits on
// the top edge of its square, just above the figure.
const TSmallIcon Small16{
    16, 5, 3, Eight16, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}};
const TSmallIcon Small24{
    24, 8, 4, Eight24, {{{1, 1}, {1, 0}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}}};

TIndexedPicture DrawSmall(const TSmallIcon &art) {
    const int pitch = art.Size / Squares;
    TIndexedPicture icon(art.Size, art.Size, 4, Palette16(false));
    for (int row = 0; row < Squares; ++row) {
        for (int column = 0; column < Squares; ++column) {
            icon.FillRect(column * pitch, row * pitch, (column + 1) * pitch - 1,
                          (row + 1) * pitch - 1, IsSilver(row, column) ? Silver : Grey);
        }
        const int column = FirstSolution[static_cast<std::size_t>(row)];
        const auto &offset = art.MarkOffsets[static_cast<std::size_t>(row)];
        icon.SetPixel(column * pitch + offset[0], row * pitch + offset[1],
                      IsSilver(row, column) ? Olive : Yellow);
    }
    for (std::size_t i = 0; i < art.Eight.size(); ++i) {
        for (std::size_t j = 0; j < art.Eight[i].size(); ++j) {
            if (art.Eight[i][j] == '#') {
                icon.SetPixel(art.EightLeft + static_cast<int>(j),
                              art.EightTop + static_cast<int>(i), White);
            }
        }
    }
    return icon;
}

// The Windows icon's board starts one pixel in and loses a pixel on the right; here the board
// fills the picture, so the whole figure moves one pixel left and the last column of squares
// gets its fourth pixel back.
TIndexedPicture DrawFrom32() {
    const TIndexedPicture windowsIcon = MakeIcon();
    const int size = windowsIcon.GetWidth();
    const int pitch = size / Squares;
    TIndexedPicture icon(size, size, 4, windowsIcon.GetPalette());
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x + 1 < size; ++x) {
            icon.SetPixel(x, y, windowsIcon.GetPixel(x + 1, y));
        }
        icon.SetPixel(size - 1, y, IsSilver(y / pitch, Squares - 1) ? Silver : Grey);
    }
    return icon;
}

TIndexedPicture Enlarge(const TIndexedPicture &picture, int factor) {
    TIndexedPicture big(picture.GetWidth() * factor, picture.GetHeight() * factor,
                        picture.GetBitsPerPixel(), picture.GetPalette());
    for (int y = 0; y < big.GetHeight(); ++y) {
        for (int x = 0; x < big.GetWidth(); ++x) {
            big.SetPixel(x, y, picture.GetPixel(x / factor, y / factor));
        }
    }
    return big;
}

} // namespace

TIndexedPicture MakeIconAtSize(int size) {
    // The largest drawing that divides the size gives the finest strokes.
    if (size > 0 && size % 32 == 0) {
        return Enlarge(DrawFrom32(), size / 32);
    }
    if (size > 0 && size % 24 == 0) {
        return Enlarge(DrawSmall(Small24), size / 24);
    }
    if (size > 0 && size % 16 == 0) {
        return Enlarge(DrawSmall(Small16), size / 16);
    }
    throw std::invalid_argument("no icon drawing for " + std::to_string(size) + " pixels");
}

} // namespace Pictures
