// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "Drawings.h"
#include "Palette16.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace Pictures {

namespace {

constexpr int IconSize = 32;
constexpr int SquarePitch = 4;
// The board starts one pixel in, so the last column of squares is cut to three pixels.
constexpr int BoardLeft = 1;

// The white figure 8, columns 11 to 22 and rows 5 to 24.
constexpr int EightLeft = 11;
constexpr int EightTop = 5;
constexpr std::array<std::string_view, 20> Eight = {
    "....####....", //  5
    "..########..", //  6
    ".###....###.", //  7
    ".##......##.", //  8
    ".##......##.", //  9
    ".##......##.", // 10
    ".###....###.", // 11
    "..###..###..", // 12
    "...######...", // 13
    "..########..", // 14
    ".###....###.", // 15
    "###......###", // 16
    "##........##", // 17
    "##........##", // 18
    "##........##", // 19
    "##........##", // 20
    "##........##", // 21
    "###......###", // 22
    ".##########.", // 23
    "...######...", // 24
};

struct TMark {
    int Row;
    int Column;
    // The mark's top-left pixel within its square; it is two by two pixels.
    int Dx;
    int Dy;
};

// The first solution the search finds on an 8 x 8 board, one queen a row. The mark of row 4
// sits to the left of its square, clear of the 8; the one of row 1 lies under the 8's top.
constexpr std::array<TMark, 8> Marks = {{
    {0, 0, 1, 1},
    {1, 4, 1, 1},
    {2, 7, 1, 1},
    {3, 5, 1, 1},
    {4, 2, 0, 1},
    {5, 6, 1, 1},
    {6, 1, 1, 1},
    {7, 3, 1, 1},
}};

bool IsSilver(int row, int column) {
    return (row + column) % 2 == 0;
}

} // namespace

TIndexedPicture MakeIcon() {
    TIndexedPicture icon(IconSize, IconSize, 4, Palette16(false));
    icon.FillRect(0, 0, 0, IconSize - 1, Grey);
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const int x0 = BoardLeft + column * SquarePitch;
            const int x1 = std::min(x0 + SquarePitch, IconSize) - 1;
            const int y0 = row * SquarePitch;
            icon.FillRect(x0, y0, x1, y0 + SquarePitch - 1, IsSilver(row, column) ? Silver : Grey);
        }
    }
    for (const TMark &mark : Marks) {
        const int x = BoardLeft + mark.Column * SquarePitch + mark.Dx;
        const int y = mark.Row * SquarePitch + mark.Dy;
        icon.FillRect(x, y, x + 1, y + 1, IsSilver(mark.Row, mark.Column) ? Olive : Yellow);
    }
    for (int i = 0; i < static_cast<int>(Eight.size()); ++i) {
        const std::string_view line = Eight[static_cast<std::size_t>(i)];
        for (int j = 0; j < static_cast<int>(line.size()); ++j) {
            if (line[static_cast<std::size_t>(j)] == '#') {
                icon.SetPixel(EightLeft + j, EightTop + i, White);
            }
        }
    }
    return icon;
}

} // namespace Pictures
