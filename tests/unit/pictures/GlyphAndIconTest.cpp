// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// The run buttons' glyphs and the program icon, pixel by pixel where they are drawn exactly,
// by their shapes where the drawing leaves room.
#include "PictureTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace PictureTest;

using TArt = std::array<const char *, 16>;

// '.' olive (transparent), 'K' black, 'W' white, 'G' the palette's grey.
constexpr TArt StopNormal = {
    "................", ".KKKKKKKKKKKKK..", ".KWWWWWWWWWWWK..", ".KW.........GK..",
    ".KW.........GK..", ".KW..KKKKK..GK..", ".KW..KKKKK..GK..", ".KW..KKKKK..GK..",
    ".KW..KKKKK..GK..", ".KW..KKKKK..GK..", ".KW.........GK..", ".KW.........GK..",
    ".KWGGGGGGGGGGK..", ".KKKKKKKKKKKKK..", "................", "................",
};
// The grey symbol lies over a white copy of itself moved one pixel right and down. The square
// fills columns and rows 5 to 9, so white shows in column 10 from row 6 and in row 10 from column
// 6.
constexpr TArt StopDisabled = {
    "................", ".GGGGGGGGGGGGG..", ".GWWWWWWWWWWWGW.", ".GW..........GW.",
    ".GW..........GW.", ".GW..GGGGG...GW.", ".GW..GGGGGW..GW.", ".GW..GGGGGW..GW.",
    ".GW..GGGGGW..GW.", ".GW..GGGGGW..GW.", ".GW...WWWWW..GW.", ".GW..........GW.",
    ".GW..........GW.", ".GGGGGGGGGGGGGW.", "..WWWWWWWWWWWWW.", "................",
};
// The two bars are two pixels wide, in columns 5 to 6 and 8 to 9, with a gap of one column between
// them.
constexpr TArt PauseNormal = {
    "................", ".KKKKKKKKKKKKK..", ".KWWWWWWWWWWWK..", ".KW.........GK..",
    ".KW.........GK..", ".KW..KK.KK..GK..", ".KW..KK.KK..GK..", ".KW..KK.KK..GK..",
    ".KW..KK.KK..GK..", ".KW..KK.KK..GK..", ".KW.........GK..", ".KW.........GK..",
    ".KWGGGGGGGGGGK..", ".KKKKKKKKKKKKK..", "................", "................",
};
// The gap in column 7 is as wide as the white offset, so the left bar's white edge fills it from
// row 6 on; only row 5 leaves it olive.
constexpr TArt PauseDisabled = {
    "................", ".GGGGGGGGGGGGG..", ".GWWWWWWWWWWWGW.", ".GW..........GW.",
    ".GW..........GW.", ".GW..GG.GG...GW.", ".GW..GGWGGW..GW.", ".GW..GGWGGW..GW.",
    ".GW..GGWGGW..GW.", ".GW..GGWGGW..GW.", ".GW...WW.WW..GW.", ".GW..........GW.",
    ".GW..........GW.", ".GGGGGGGGGGGGGW.", "..WWWWWWWWWWWWW.", "................",
};
// The triangle keeps its left edge in column 6 and grows from one pixel in row 4 to four in row 7,
// then shrinks back to one in row 10.
constexpr TArt PlayNormal = {
    "................", ".KKKKKKKKKKKKK..", ".KWWWWWWWWWWWK..", ".KW.........GK..",
    ".KW...K.....GK..", ".KW...KK....GK..", ".KW...KKK...GK..", ".KW...KKKK..GK..",
    ".KW...KKK...GK..", ".KW...KK....GK..", ".KW...K.....GK..", ".KW.........GK..",
    ".KWGGGGGGGGGGK..", ".KKKKKKKKKKKKK..", "................", "................",
};
// White shows only below the slope, since the grey covers the offset copy on the way down to the
// tip. In row 8 the copy of row 7 spans columns 7 to 10 and the grey ends at column 8, which
// leaves white in columns 9 and 10.
constexpr TArt PlayDisabled = {
    "................", ".GGGGGGGGGGGGG..", ".GWWWWWWWWWWWGW.", ".GW..........GW.",
    ".GW...G......GW.", ".GW...GG.....GW.", ".GW...GGG....GW.", ".GW...GGGG...GW.",
    ".GW...GGGWW..GW.", ".GW...GGWW...GW.", ".GW...GWW....GW.", ".GW....W.....GW.",
    ".GW..........GW.", ".GGGGGGGGGGGGGW.", "..WWWWWWWWWWWWW.", "................",
};

// The art is held by pointer, so it has to outlive the tests; the constants above do. Grey is
// given for each file because the play button uses another shade than the other two.
struct TGlyphCase {
    const char *File;
    const TArt *Normal;
    const TArt *Disabled;
    TColour Grey;
};

void PrintTo(const TGlyphCase &c, std::ostream *os) {
    *os << c.File;
}

class Glyph : public testing::TestWithParam<TGlyphCase> {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can read pixels without
    // checking the image again. The 32 x 16 picture holds two 16 x 16 images side by side, the
    // normal one at x = 0 and the disabled one at x = 16.
    void SetUp() override {
        FImage = LoadPicture(GetParam().File);
        ASSERT_FALSE(FImage.isNull());
        ASSERT_EQ(FImage.size(), QSize(32, 16));
    }

    // Turns each row of pixels back into the letters of the art and compares whole rows, so a
    // failure shows the drawn row beside the expected one. The parameter left selects the image: 0
    // or 16.
    void ExpectImage(const TArt &art, int left) const {
        for (int y = 0; y < 16; ++y) {
            std::string row;
            for (int x = 0; x < 16; ++x) {
                const TColour c = ColourAt(FImage, left + x, y);
                // A colour outside the four becomes '?', which no art contains, so it fails its
                // row. A glyph drawn in the other file's grey is caught this way too.
                row += c == 0x808000          ? '.'
                       : c == 0x000000        ? 'K'
                       : c == 0xFFFFFF        ? 'W'
                       : c == GetParam().Grey ? 'G'
                                              : '?';
            }
            EXPECT_EQ(row, art[static_cast<std::size_t>(y)]) << "row " << y;
        }
    }

    QImage FImage;
};

// Rows count from the top, as in ExpectImage, so y = 15 is the bottom row.
TEST_P(Glyph, TheBottomLeftPixelIsTheTransparentOlive) {
    EXPECT_EQ(Hex(ColourAt(FImage, 0, 15)), Hex(0x808000));
}

TEST_P(Glyph, TheNormalImageIsARaisedFrameWithABlackSymbol) {
    ExpectImage(*GetParam().Normal, 0);
}

TEST_P(Glyph, TheDisabledImageIsEngravedInGreyAndWhite) {
    ExpectImage(*GetParam().Disabled, 16);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, Glyph,
    testing::Values(TGlyphCase{"btnStop.bmp", &StopNormal, &StopDisabled, 0x7F7F7F},
                    TGlyphCase{"btnPause.bmp", &PauseNormal, &PauseDisabled, 0x7F7F7F},
                    TGlyphCase{"btnPlay.bmp", &PlayNormal, &PlayDisabled, 0x808080}));

// --- Icon -----------------------------------------------------------------------------------

constexpr TColour Grey = 0x808080;
// This is the icon's silver and, with the grey above it, the pair of board colours. They equal the
// greys of the play button, not those of stop and pause.
constexpr TColour Silver = 0xC0C0C0;
constexpr TColour White = 0xFFFFFF;
constexpr TColour Yellow = 0xFFFF00;
constexpr TColour Olive = 0x808000;

// The board starts one pixel from the left edge; column 0 is grey.
TColour BoardColourAt(int x, int y) {
    // Without this case (0 - 1) / 4 would round towards zero and give 0, and column 0 would count
    // as part of the first square.
    if (x == 0) {
        return Grey;
    }
    // Squares are 4 x 4 pixels and the top left one is silver. Pixel (5, 0) gives 1 + 0, which is
    // odd and so grey. The last file of squares has only three pixels, x = 29 to 31, because of
    // the shifted start.
    return ((x - 1) / 4 + y / 4) % 2 == 0 ? Silver : Grey;
}

class Icon : public testing::Test {
protected:
    void SetUp() override {
        FIcon = LoadPicture("MAINICON.ico");
        ASSERT_FALSE(FIcon.isNull());
        ASSERT_EQ(FIcon.size(), QSize(32, 32));
    }

    // Coordinates outside the icon count as not white, so the stroke test can probe neighbours
    // beyond the edge without checks of its own.
    bool IsWhite(int x, int y) const {
        return x >= 0 && y >= 0 && x < 32 && y < 32 && ColourAt(FIcon, x, y) == White;
    }

    QImage FIcon;
};

TEST_F(Icon, EveryPixelOffTheFigureAndTheMarksShowsTheBoard) {
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const TColour c = ColourAt(FIcon, x, y);
            // Any colour other than the figure's and the marks' has to match the board, so a stray
            // colour fails here as well. Whether the marks sit in the right places is left to the
            // last icon test.
            if (c != White && c != Yellow && c != Olive) {
                EXPECT_EQ(Hex(c), Hex(BoardColourAt(x, y))) << "pixel " << x << "," << y;
            }
        }
    }
}

TEST_F(Icon, TheFigure8SpansColumns11To22AndRows5To24) {
    // The limits start inside out, so the first white pixel sets all four. With no white pixel
    // they keep these values and the expectations fail.
    int left = 32, right = -1, top = 32, bottom = -1;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (IsWhite(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // The figure's box is therefore 12 pixels wide and 20 high.
    EXPECT_EQ(left, 11);
    EXPECT_EQ(right, 22);
    EXPECT_EQ(top, 5);
    EXPECT_EQ(bottom, 24);
}

// Flood fill over 4-neighbours of the same kind (white or not white).
int CountRegions(const std::vector<std::vector<bool>> &white, bool kind) {
    // Both grids are indexed row first, [y][x], while the stack below holds pairs of x and y.
    std::vector<std::vector<bool>> seen(32, std::vector<bool>(32, false));
    int regions = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (seen[y][x] || white[y][x] != kind) {
                continue;
            }
            // A pixel not yet seen starts a new region, and the fill then marks all of that region
            // before the scan goes on, so it is counted once.
            ++regions;
            std::vector<std::pair<int, int>> stack = {{x, y}};
            // Pixels are marked when pushed, not when popped. Otherwise several neighbours could
            // push the same pixel before it is handled.
            seen[y][x] = true;
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                // Diagonal contact does not connect. A hole stays apart from the outside even
                // where the stroke only steps diagonally, and the stroke itself must hang together
                // by pixel edges.
                const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
                for (const auto &n : next) {
                    if (n[0] >= 0 && n[1] >= 0 && n[0] < 32 && n[1] < 32 && !seen[n[1]][n[0]] &&
                        white[n[1]][n[0]] == kind) {
                        seen[n[1]][n[0]] = true;
                        stack.push_back({n[0], n[1]});
                    }
                }
            }
        }
    }
    return regions;
}

TEST_F(Icon, TheFigure8IsOneStrokeAroundTwoHoles) {
    std::vector<std::vector<bool>> white(32, std::vector<bool>(32, false));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // The marks count as not white, so they belong to the board around the figure and do
            // not add regions of their own.
            white[y][x] = IsWhite(x, y);
        }
    }
    EXPECT_EQ(CountRegions(white, true), 1);
    // The board around it and the two loops' insides.
    EXPECT_EQ(CountRegions(white, false), 3);
}

TEST_F(Icon, TheFigure8HasStrokesTwoToThreePixelsWide) {
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (!IsWhite(x, y)) {
                continue;
            }
            // At least two wide: every stroke pixel lies in a white 2 x 2 block.
            bool inBlock = false;
            // The offsets -1 and 0 in each direction give the four 2 x 2 blocks that contain the
            // pixel; one fully white block is enough.
            for (int dy = -1; dy <= 0; ++dy) {
                for (int dx = -1; dx <= 0; ++dx) {
                    inBlock =
                        inBlock || (IsWhite(x + dx, y + dy) && IsWhite(x + dx + 1, y + dy) &&
                                    IsWhite(x + dx, y + dy + 1) && IsWhite(x + dx + 1, y + dy + 1));
                }
            }
            EXPECT_TRUE(inBlock) << "pixel " << x << "," << y << " is a one-pixel line";
            // At most three wide: no white 4 x 4 block.
            bool solid = true;
            // Only blocks with this pixel as their top left corner are tried. That finds them all,
            // because such a corner is itself white and so gets its own turn in the scan.
            for (int dy = 0; dy < 4; ++dy) {
                for (int dx = 0; dx < 4; ++dx) {
                    solid = solid && IsWhite(x + dx, y + dy);
                }
            }
            EXPECT_FALSE(solid) << "the stroke is four pixels wide at " << x << "," << y;
        }
    }
}

TEST_F(Icon, MarksTheFirstSolutionYellowOnGreyAndOliveOnSilver) {
    // The first solution the search reports on an 8 x 8 board: one queen in each row.
    const std::set<std::pair<int, int>> solution = {{0, 0}, {1, 4}, {2, 7}, {3, 5},
                                                    {4, 2}, {5, 6}, {6, 1}, {7, 3}};
    std::map<std::pair<int, int>, int> markPixels;
    for (int y = 0; y < 32; ++y) {
        // Column 0 lies off the board and has no square, so it is checked separately after the
        // row.
        for (int x = 1; x < 32; ++x) {
            const TColour c = ColourAt(FIcon, x, y);
            if (c != Yellow && c != Olive) {
                continue;
            }
            // Pixel (17, 4) gives row 4 / 4 = 1 and column 16 / 4 = 4, the square of the second
            // queen.
            const std::pair<int, int> square{y / 4, (x - 1) / 4};
            ++markPixels[square];
            // The mark's colour follows from the square's: row 1, column 4 is grey, as 1 + 4 is
            // odd, so its mark is yellow, while the silver corner square takes an olive one.
            EXPECT_EQ(Hex(c), Hex(BoardColourAt(x, y) == Grey ? Yellow : Olive))
                << "mark pixel " << x << "," << y;
        }
        const TColour edge = ColourAt(FIcon, 0, y);
        EXPECT_NE(edge, Yellow);
        EXPECT_NE(edge, Olive);
    }
    std::set<std::pair<int, int>> marked;
    for (const auto &[square, count] : markPixels) {
        marked.insert(square);
        EXPECT_GE(count, 1);
        EXPECT_LE(count, 6) << "square " << square.first << "," << square.second;
    }
    // Comparing the sets catches a missing mark as well as one on a wrong square.
    EXPECT_EQ(marked, solution);
    // The 8 covers the mark of row 1 but for one pixel.
    EXPECT_EQ(markPixels[std::make_pair(1, 4)], 1);
}

} // namespace
