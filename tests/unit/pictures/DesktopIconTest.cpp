// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// The desktop icons as a desktop sees them: the committed PNG files, decoded by Qt.
#include "PictureTestSupport.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace PictureTest;

const QString CommittedIcons = QStringLiteral(VARNHOLT_ICONS_DIR);

constexpr TColour Silver = 0xC0C0C0;
constexpr TColour Grey = 0x808080;
constexpr TColour White = 0xFFFFFF;
constexpr TColour Yellow = 0xFFFF00;
constexpr TColour Olive = 0x808000;

// The queen's column in each row of the first solution on an 8 x 8 board.
constexpr std::array<int, 8> FirstSolution = {0, 4, 7, 5, 2, 6, 1, 3};

constexpr std::array Sizes{VARNHOLT_ICON_SIZES};

QImage LoadIcon(int size) {
    return QImage(CommittedIcons + QStringLiteral("/varnholt-%1.png").arg(size));
}

bool IsSilverSquare(int row, int column) {
    return (row + column) % 2 == 0;
}

class DesktopIcon : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        FIcon = LoadIcon(GetParam());
        ASSERT_FALSE(FIcon.isNull()) << "varnholt-" << GetParam() << ".png does not decode";
        FPitch = GetParam() / 8;
    }

    TColour At(int x, int y) const { return ColourAt(FIcon, x, y); }

    QImage FIcon;
    int FPitch = 0;
};

TEST_P(DesktopIcon, IsSquareOfItsSizeAndOpaque) {
    EXPECT_EQ(FIcon.width(), GetParam());
    EXPECT_EQ(FIcon.height(), GetParam());
    EXPECT_FALSE(FIcon.hasAlphaChannel());
}

// Enlarging by a fraction would blend neighbours into colours of their own.
TEST_P(DesktopIcon, HasTheFiveColoursOfTheDesignAndNoBlend) {
    std::set<TColour> colours;
    for (const auto &[colour, count] : CountColours(FIcon)) {
        colours.insert(colour);
    }
    EXPECT_EQ(colours, (std::set<TColour>{Silver, Grey, White, Yellow, Olive}));
}

// Each square holds only its own board colour besides the figure and its queen's mark, so the
// board is whole squares of size / 8 pixels, the top-left one silver.
TEST_P(DesktopIcon, IsAChessboardOfEightByEightWholeSquares) {
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const bool silver = IsSilverSquare(row, column);
            const TColour own = silver ? Silver : Grey;
            const TColour mark = silver ? Olive : Yellow;
            int ownPixels = 0;
            for (int y = row * FPitch; y < (row + 1) * FPitch; ++y) {
                for (int x = column * FPitch; x < (column + 1) * FPitch; ++x) {
                    const TColour c = At(x, y);
                    ownPixels += c == own ? 1 : 0;
                    EXPECT_TRUE(c == own || c == White || c == mark)
                        << "square (" << row << ", " << column << ") has " << Hex(c) << " at (" << x
                        << ", " << y << ")";
                }
            }
            EXPECT_GT(ownPixels, 0) << "square (" << row << ", " << column << ")";
        }
    }
}

TEST_P(DesktopIcon, MarksTheFirstSolutionOnceInEachRow) {
    for (int row = 0; row < 8; ++row) {
        std::vector<int> marked;
        for (int column = 0; column < 8; ++column) {
            bool hasMark = false;
            for (int y = row * FPitch; y < (row + 1) * FPitch; ++y) {
                for (int x = column * FPitch; x < (column + 1) * FPitch; ++x) {
                    hasMark = hasMark || At(x, y) == Yellow || At(x, y) == Olive;
                }
            }
            if (hasMark) {
                marked.push_back(column);
            }
        }
        EXPECT_EQ(marked, std::vector<int>{FirstSolution[static_cast<std::size_t>(row)]})
            << "row " << row;
    }
}

// Connected regions of pixels that match `inside`: 8-neighbours for the strokes, 4-neighbours
// for what they enclose, so that a diagonal step of a stroke still closes a loop.
std::vector<std::vector<std::pair<int, int>>> Regions(const QImage &image, bool white,
                                                      bool eightNeighbours) {
    const int w = image.width();
    const int h = image.height();
    std::vector<int> seen(static_cast<std::size_t>(w * h), 0);
    std::vector<std::vector<std::pair<int, int>>> regions;
    for (int y0 = 0; y0 < h; ++y0) {
        for (int x0 = 0; x0 < w; ++x0) {
            if ((ColourAt(image, x0, y0) == White) != white ||
                seen[static_cast<std::size_t>(y0 * w + x0)]) {
                continue;
            }
            regions.emplace_back();
            std::vector<std::pair<int, int>> stack = {{x0, y0}};
            seen[static_cast<std::size_t>(y0 * w + x0)] = 1;
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                regions.back().emplace_back(x, y);
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if ((dx == 0 && dy == 0) || (!eightNeighbours && dx != 0 && dy != 0)) {
                            continue;
                        }
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h ||
                            (ColourAt(image, nx, ny) == White) != white ||
                            seen[static_cast<std::size_t>(ny * w + nx)]) {
                            continue;
                        }
                        seen[static_cast<std::size_t>(ny * w + nx)] = 1;
                        stack.emplace_back(nx, ny);
                    }
                }
            }
        }
    }
    return regions;
}

TEST_P(DesktopIcon, FigureEightIsOneStrokeAroundTwoLoopsOneAboveTheOther) {
    EXPECT_EQ(Regions(FIcon, true, true).size(), 1u) << "the white figure is not one stroke";
    auto holes = Regions(FIcon, false, false);
    ASSERT_EQ(holes.size(), 3u) << "expected the board around the figure and its two loops";
    // The largest region is the board around the figure; the other two are the loops.
    std::sort(holes.begin(), holes.end(),
              [](const auto &a, const auto &b) { return a.size() > b.size(); });
    auto topOf = [](const std::vector<std::pair<int, int>> &region) {
        int top = region.front().second;
        int bottom = top;
        for (const auto &[x, y] : region) {
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        return std::pair{top, bottom};
    };
    auto [upperTop, upperBottom] = topOf(holes[1]);
    auto [lowerTop, lowerBottom] = topOf(holes[2]);
    if (upperTop > lowerTop) {
        std::swap(upperTop, lowerTop);
        std::swap(upperBottom, lowerBottom);
    }
    EXPECT_LT(upperBottom, lowerTop) << "the loops overlap in height";
}

TEST_P(DesktopIcon, FigureEightStandsTallInTheMiddleOfTheBoard) {
    int left = GetParam();
    int right = -1;
    int top = GetParam();
    int bottom = -1;
    for (int y = 0; y < GetParam(); ++y) {
        for (int x = 0; x < GetParam(); ++x) {
            if (At(x, y) == White) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(right, 0);
    // Twice the centre, so that half pixels stay whole; within half a square of the middle.
    EXPECT_LE(std::abs(left + right - (GetParam() - 1)), FPitch);
    EXPECT_LE(std::abs(top + bottom - (GetParam() - 1)), FPitch);
    EXPECT_GT(bottom - top, right - left);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DesktopIcon, testing::ValuesIn(Sizes),
                         [](const testing::TestParamInfo<int> &param) {
                             return std::to_string(param.param) + "px";
                         });

// The 32-pixel icon is the window icon with the board moved to the left edge: the window
// icon's board starts one pixel in and its last column of squares is a pixel short.
TEST(DesktopIcons, ThirtyTwoPixelIconIsTheWindowIconWithItsBoardFlush) {
    const QImage windowIcon = LoadPicture("MAINICON.ico");
    const QImage icon = LoadIcon(32);
    ASSERT_EQ(windowIcon.size(), QSize(32, 32));
    ASSERT_EQ(icon.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 31; ++x) {
            ASSERT_EQ(Hex(ColourAt(icon, x, y)), Hex(ColourAt(windowIcon, x + 1, y)))
                << "at (" << x << ", " << y << ")";
        }
        EXPECT_EQ(ColourAt(icon, 31, y), IsSilverSquare(y / 4, 7) ? Silver : Grey) << "row " << y;
    }
}

struct TEnlargement {
    int Size;
    int From;
};

// Large icons are small drawings enlarged by whole factors: every stroke grows in whole pixels.
class DesktopIconEnlargement : public testing::TestWithParam<TEnlargement> {};

TEST_P(DesktopIconEnlargement, RepeatsEachPixelOfTheSmallerDrawing) {
    const QImage big = LoadIcon(GetParam().Size);
    const QImage small = LoadIcon(GetParam().From);
    ASSERT_FALSE(big.isNull());
    ASSERT_FALSE(small.isNull());
    const int factor = GetParam().Size / GetParam().From;
    for (int y = 0; y < big.height(); ++y) {
        for (int x = 0; x < big.width(); ++x) {
            ASSERT_EQ(ColourAt(big, x, y), ColourAt(small, x / factor, y / factor))
                << "at (" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, DesktopIconEnlargement,
                         testing::Values(TEnlargement{48, 24}, TEnlargement{64, 32},
                                         TEnlargement{128, 32}, TEnlargement{256, 32}),
                         [](const testing::TestParamInfo<TEnlargement> &param) {
                             return std::to_string(param.param.Size) + "From" +
                                    std::to_string(param.param.From);
                         });

} // namespace
