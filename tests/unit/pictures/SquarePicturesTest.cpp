// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// The four board squares: wood with exact colour counts and a grain of its kind, and the
// queen standing on it.
#include "PictureTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace {

using namespace PictureTest;

using TCounts = std::vector<std::pair<TColour, int>>;

// The counts are pixels, and each of the two tables adds up to 1600, the whole of a 40 x 40
// square. A changed count therefore needs an opposite change elsewhere in its table. Entries run
// from the commonest colour to the rarest.
const TCounts LightWood = {
    {0xDEAD7B, 525}, {0xDEB584, 369}, {0xE7B57B, 246}, {0xE7B584, 137},
    {0xE7AD73, 101}, {0xD6A57B, 78},  {0xDEB58C, 53},  {0xE7BD8C, 50},
    {0xF7BD84, 24},  {0xD6A584, 11},  {0xDEAD8C, 3},   {0xEFB573, 3},
};

const TCounts DarkWood = {
    {0x7B5A42, 772}, {0x846342, 369}, {0x735A4A, 145}, {0x7B5231, 124}, {0x8C634A, 101},
    {0x6B5242, 48},  {0x735231, 17},  {0x845A42, 12},  {0x735A31, 6},   {0x7B5A31, 6},
};

// Gives lookup by colour. A colour listed twice would keep just its first count, and the size
// comparison against the original list would then fail.
std::map<TColour, int> AsMap(const TCounts &counts) {
    return {counts.begin(), counts.end()};
}

struct TGrain {
    double Vertical;   // mean brightness step between a pixel and the one below it
    double Horizontal; // ... and the one to its right
};

// Only steps between two pixels of the wood count; `isWood` leaves out a figure on it.
template <typename TIsWood> TGrain MeasureGrain(const QImage &image, TIsWood isWood) {
    double vertical = 0;
    double horizontal = 0;
    int verticalPairs = 0;
    int horizontalPairs = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!isWood(x, y)) {
                continue;
            }
            const int here = Luma(ColourAt(image, x, y));
            // The bounds test comes first, so neither `isWood` nor the pixel read is asked about a
            // place below the image. Each pair is counted once, from its upper pixel; the step to
            // the right works the same way from the left pixel.
            if (y + 1 < image.height() && isWood(x, y + 1)) {
                // From #DEAD7B to #DEB584 green rises by 8 and blue by 9, which makes 8 * 587 + 9
                // * 114 = 5722, or about 5.7 levels.
                vertical += std::abs(here - Luma(ColourAt(image, x, y + 1)));
                ++verticalPairs;
            }
            if (x + 1 < image.width() && isWood(x + 1, y)) {
                horizontal += std::abs(here - Luma(ColourAt(image, x + 1, y)));
                ++horizontalPairs;
            }
        }
    }
    // The two directions have their own divisors because a figure's outline removes different
    // numbers of vertical and horizontal pairs. With no pairs at all the result is NaN, which
    // fails every bound it is compared with.
    return {vertical / verticalPairs, horizontal / horizontalPairs};
}

// --- Empty squares --------------------------------------------------------------------------

struct TEmptySquareCase {
    const char *File;
    const TCounts *Colours;
    // Bounds for vertical over horizontal brightness steps: streaks that run down the square
    // make the steps along them small.
    double MinGrainRatio;
    double MaxGrainRatio;
};

void PrintTo(const TEmptySquareCase &c, std::ostream *os) {
    *os << c.File;
}

class EmptySquare : public testing::TestWithParam<TEmptySquareCase> {};

// The loop runs over the colours found, so it catches strangers and wrong counts but not a colour
// that is absent. The final size comparison closes that gap: if all found colours are listed and
// the numbers of colours agree, none is missing.
TEST_P(EmptySquare, EveryColourCoversExactlyItsCount) {
    const TEmptySquareCase &c = GetParam();
    const QImage image = LoadPicture(c.File);
    ASSERT_FALSE(image.isNull());
    const std::map<TColour, int> counts = CountColours(image);
    const std::map<TColour, int> expected = AsMap(*c.Colours);
    for (const auto &[colour, count] : counts) {
        const auto it = expected.find(colour);
        EXPECT_TRUE(it != expected.end()) << Hex(colour) << " is not a colour of this wood";
        if (it != expected.end()) {
            EXPECT_EQ(count, it->second) << Hex(colour);
        }
    }
    EXPECT_EQ(counts.size(), c.Colours->size());
}

// Palette order is left free: the leading entries are compared as a set, and a repeated entry
// among them would make that set too small. For the light wood, entries 0 to 11 must be its twelve
// colours and no pixel may use index 12 or above.
TEST_P(EmptySquare, UsesOnlyThePaletteEntriesThatHoldItsColours) {
    const TEmptySquareCase &c = GetParam();
    const QImage image = LoadPicture(c.File);
    ASSERT_EQ(image.format(), QImage::Format_Indexed8);
    const int used = static_cast<int>(c.Colours->size());
    std::set<TColour> leading;
    for (int i = 0; i < used; ++i) {
        leading.insert(static_cast<TColour>(image.color(i)) & 0xFFFFFFu);
    }
    std::set<TColour> expected;
    for (const auto &entry : *c.Colours) {
        expected.insert(entry.first);
    }
    EXPECT_EQ(leading, expected);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ASSERT_LT(image.pixelIndex(x, y), used) << "pixel " << x << "," << y;
        }
    }
}

// Colours filled in by rank in reading order would give rows of one colour; wood mixes them
// across the square. (A column may be one streak of the dark wood.)
TEST_P(EmptySquare, EveryRowMixesSeveralColours) {
    const QImage image = LoadPicture(GetParam().File);
    ASSERT_FALSE(image.isNull());
    for (int y = 0; y < 40; ++y) {
        std::set<TColour> row;
        for (int x = 0; x < 40; ++x) {
            row.insert(ColourAt(image, x, y));
        }
        EXPECT_GE(row.size(), 3u) << "row " << y;
    }
}

TEST_P(EmptySquare, HasTheGrainOfItsWood) {
    const TEmptySquareCase &c = GetParam();
    const QImage image = LoadPicture(c.File);
    ASSERT_FALSE(image.isNull());
    const TGrain grain = MeasureGrain(image, [](int, int) { return true; });
    // Dividing one direction by the other cancels the wood's overall contrast, so light and dark
    // wood can be judged on the same scale. A ratio of 1 means no direction is smoother; below 1,
    // neighbours down the square are more alike than neighbours across it.
    const double ratio = grain.Vertical / grain.Horizontal;
    EXPECT_GE(ratio, c.MinGrainRatio);
    EXPECT_LE(ratio, c.MaxGrainRatio);
}

INSTANTIATE_TEST_SUITE_P(Pictures, EmptySquare,
                         testing::Values(
                             // A faint grain: a little smoother down the square than across it.
                             TEmptySquareCase{"imgWhiteSquare.bmp", &LightWood, 0.6, 0.92},
                             // A clear vertical grain.
                             TEmptySquareCase{"imgBlackSquare.bmp", &DarkWood, 0.0, 0.6}));

// --- Queens -----------------------------------------------------------------------------------

struct TOutlineRow {
    int Row;
    int First;
    int Last;
};

// Row, first column and last column, both ends included. Each row is centred on column 20, and the
// widths add up to 319 pixels, the total that the colour counts are checked against. Rows not
// listed hold no part of the figure.
constexpr std::array<TOutlineRow, 23> QueenOutline = {{
    {9, 19, 21},  {10, 18, 22}, {11, 19, 21}, {12, 15, 25}, {13, 9, 31},  {14, 11, 29},
    {15, 13, 27}, {16, 14, 26}, {17, 15, 25}, {18, 14, 26}, {19, 12, 28}, {20, 15, 25},
    {21, 15, 25}, {22, 15, 25}, {23, 15, 25}, {24, 15, 25}, {25, 15, 25}, {26, 14, 26},
    {27, 12, 28}, {28, 10, 30}, {29, 9, 31},  {30, 9, 31},  {31, 9, 31},
}};

// Takes any coordinates, also ones just past the image's edge, and answers false there. The
// neighbour checks rely on this to avoid reading a pixel at column or row 40.
bool InOutline(int x, int y) {
    return std::any_of(QueenOutline.begin(), QueenOutline.end(), [&](const TOutlineRow &r) {
        return r.Row == y && x >= r.First && x <= r.Last;
    });
}

// These sets, Khaki and FewColours share no colour, so a pixel belongs to one group at most. The
// lighting test tells the sides apart by group; a colour moved from one set to another changes
// what it accepts.
const std::set<TColour> LitColours = {0xE7C384, 0xFFFBF7, 0xFFFFFF, 0xC6C384, 0xC6A284, 0xE7A284};
const std::set<TColour> ShadedColours = {0xA56184, 0x636142, 0xA56142, 0x636184};
constexpr TColour Khaki = 0xA5A284;
const std::set<TColour> FewColours = {0xA5A242, 0xC66184, 0x63A284, 0x634142, 0x63A242};
// The lit colours, the shaded ones and Khaki with their exact pixel counts, 310 in all. FewColours
// has no exact counts; it makes up the remaining 9 pixels of the outline.
const TCounts QueenCounts = {
    {0xA56184, 75}, {0xA5A284, 54}, {0x636142, 46}, {0xE7C384, 36}, {0xA56142, 21}, {0xFFFBF7, 17},
    {0xE7A284, 17}, {0x636184, 15}, {0xC6A284, 13}, {0xC6C384, 11}, {0xFFFFFF, 5},
};

bool IsQueenColour(TColour c) {
    return LitColours.count(c) || ShadedColours.count(c) || FewColours.count(c) || c == Khaki;
}

// The outline's axis. The lighting test asks nothing of this column, where the lit and shaded
// sides meet.
constexpr int CentreColumn = 20;

// A queen picture with the empty square of the same wood. Wood serves to recognise the
// background's colours, EmptyFile to show that the background isn't simply that square again.
struct TQueenCase {
    const char *File;
    const char *EmptyFile;
    const TCounts *Wood;
    double MaxGrainRatio;
};

void PrintTo(const TQueenCase &c, std::ostream *os) {
    *os << c.File;
}

class QueenSquare : public testing::TestWithParam<TQueenCase> {
protected:
    // A fatal failure here keeps the test body from running, so the tests below can loop to 40 and
    // read FImage without checks of their own.
    void SetUp() override {
        FImage = LoadPicture(GetParam().File);
        ASSERT_FALSE(FImage.isNull());
        ASSERT_EQ(FImage.size(), QSize(40, 40));
    }

    QImage FImage;
};

TEST_P(QueenSquare, EveryColourLiesOnThe565Grid) {
    // Keeps the top five bits and repeats the highest three of them below, the usual widening of 5
    // bits to 8. A value on the grid comes back unchanged: 0xDE gives 0xD8 | 6 = 0xDE. With six
    // bits, green 0xB2 also stays, but 0xB5 becomes 0xB6 and fails.
    const auto expand5 = [](int v) { return ((v >> 3) << 3) | (v >> 5); };
    const auto expand6 = [](int v) { return ((v >> 2) << 2) | (v >> 6); };
    for (const auto &[colour, count] : CountColours(FImage)) {
        EXPECT_EQ(Red(colour), expand5(Red(colour))) << Hex(colour);
        EXPECT_EQ(Green(colour), expand6(Green(colour))) << Hex(colour);
        EXPECT_EQ(Blue(colour), expand5(Blue(colour))) << Hex(colour);
    }
}

TEST_P(QueenSquare, TheFigureFillsItsOutlineRowByRow) {
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const TColour c = ColourAt(FImage, x, y);
            // Comparing the two answers for equality checks both directions at once: no hole of
            // wood inside the outline, and no stray queen colour on the wood outside it.
            EXPECT_EQ(IsQueenColour(c), InOutline(x, y))
                << "pixel " << x << "," << y << " is " << Hex(c);
        }
    }
}

TEST_P(QueenSquare, TheFigureHasItsColoursInTheirCounts) {
    const std::map<TColour, int> counts = CountColours(FImage);
    // An absent colour counts as 0, so it shows up as a wrong count instead of ending the test.
    const auto countOf = [&](TColour c) {
        const auto it = counts.find(c);
        return it == counts.end() ? 0 : it->second;
    };
    int total = 0;
    for (const auto &[colour, count] : QueenCounts) {
        EXPECT_EQ(countOf(colour), count) << Hex(colour);
        total += countOf(colour);
    }
    for (TColour colour : FewColours) {
        // A few pixels: fewer than the rarest of the listed colours.
        EXPECT_GE(countOf(colour), 1) << Hex(colour);
        EXPECT_LE(countOf(colour), 5) << Hex(colour);
        total += countOf(colour);
    }
    // The number of pixels in QueenOutline. The exact counts take 310 of them, so the five colours
    // of FewColours must share the other 9.
    EXPECT_EQ(total, 319);
}

// Left of the axis a pixel must be lit or Khaki, without exception. Right of it no lit colour may
// appear, but Khaki and FewColours are tolerated within the limit checked at the end.
TEST_P(QueenSquare, IsLitFromTheLeft) {
    int shadedOnTheRight = 0;
    int onTheRight = 0;
    for (const TOutlineRow &row : QueenOutline) {
        for (int x = row.First; x <= row.Last; ++x) {
            const TColour c = ColourAt(FImage, x, row.Row);
            if (x < CentreColumn) {
                EXPECT_TRUE(LitColours.count(c) || c == Khaki)
                    << "pixel " << x << "," << row.Row << " is " << Hex(c);
            } else if (x > CentreColumn) {
                EXPECT_FALSE(LitColours.count(c))
                    << "pixel " << x << "," << row.Row << " is " << Hex(c);
                ++onTheRight;
                shadedOnTheRight += static_cast<int>(ShadedColours.count(c));
            }
        }
    }
    // At least nine tenths, in whole numbers to avoid a division. The outline has 148 pixels right
    // of the axis, so 134 or more must be shaded: 1340 >= 1332, while 133 would give 1330.
    EXPECT_GE(shadedOnTheRight * 10, onTheRight * 9);
}

// No pixel may equal its right or lower neighbour. Looking in these two directions covers every
// adjacent pair on this side once. Which colours alternate is left open.
TEST_P(QueenSquare, TheShadedSideIsAOnePixelChecker) {
    for (int y = 0; y < 40; ++y) {
        for (int x = CentreColumn + 1; x < 40; ++x) {
            if (!InOutline(x, y)) {
                continue;
            }
            const TColour c = ColourAt(FImage, x, y);
            if (InOutline(x + 1, y)) {
                EXPECT_NE(c, ColourAt(FImage, x + 1, y)) << "pixels " << x << "," << y << " right";
            }
            if (InOutline(x, y + 1)) {
                EXPECT_NE(c, ColourAt(FImage, x, y + 1)) << "pixels " << x << "," << y << " down";
            }
        }
    }
}

// The wood around the figure: the square's colours, taken to the coarser grid.
TColour NearestWoodColour(TColour c, const TCounts &wood) {
    // The distance is the largest difference in any one channel, and on a tie the earlier,
    // commoner colour stays. #DEB284 is 3 away from #DEB584 and at least 8 from the other light
    // colours, so it maps to that one.
    TColour best = 0;
    int bestDistance = 1 << 30;
    for (const auto &[colour, count] : wood) {
        const int distance =
            std::max({std::abs(Red(c) - Red(colour)), std::abs(Green(c) - Green(colour)),
                      std::abs(Blue(c) - Blue(colour))});
        if (distance < bestDistance) {
            bestDistance = distance;
            best = colour;
        }
    }
    // Beyond 4 levels the colour isn't taken for this wood. The returned value has its top byte
    // set, which no 24-bit colour has, so it can't be mistaken for a match.
    return bestDistance <= 4 ? best : 0xFFFFFFFFu;
}

TEST_P(QueenSquare, StandsOnWoodOfItsSquaresKind) {
    const TCounts &wood = *GetParam().Wood;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            if (!InOutline(x, y)) {
                const TColour c = ColourAt(FImage, x, y);
                EXPECT_NE(NearestWoodColour(c, wood), 0xFFFFFFFFu)
                    << "pixel " << x << "," << y << " is " << Hex(c);
            }
        }
    }
    // Pairs that touch the figure are left out, since the step from wood to queen would swamp the
    // grain. The limit is the same as the upper one for the empty square of this wood.
    const TGrain grain = MeasureGrain(FImage, [](int x, int y) { return !InOutline(x, y); });
    EXPECT_LE(grain.Vertical / grain.Horizontal, GetParam().MaxGrainRatio);
}

TEST_P(QueenSquare, ItsWoodIsNotTheEmptySquaresOwn) {
    const QImage empty = LoadPicture(GetParam().EmptyFile);
    ASSERT_FALSE(empty.isNull());
    const TCounts &wood = *GetParam().Wood;
    int woodPixels = 0;
    int different = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            if (!InOutline(x, y)) {
                ++woodPixels;
                // The queen's wood is first mapped back to the table's colours. Compared directly,
                // a pixel would differ from the empty square merely through the coarser grid, and
                // the count would prove nothing about the pattern.
                different +=
                    NearestWoodColour(ColourAt(FImage, x, y), wood) != ColourAt(empty, x, y);
            }
        }
    }
    // At least a quarter must differ. The outline leaves 1600 - 319 = 1281 pixels of wood, so 321
    // is the smallest number that passes.
    EXPECT_GE(different * 4, woodPixels);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, QueenSquare,
    testing::Values(TQueenCase{"imgQueenOnWhite2.bmp", "imgWhiteSquare.bmp", &LightWood, 0.92},
                    TQueenCase{"imgQueenOnBlack2.bmp", "imgBlackSquare.bmp", &DarkWood, 0.6}));

TEST(QueenPictures, ShowTheSameQueenPixelForPixel) {
    const QImage onLight = LoadPicture("imgQueenOnWhite2.bmp");
    const QImage onDark = LoadPicture("imgQueenOnBlack2.bmp");
    ASSERT_FALSE(onLight.isNull());
    ASSERT_FALSE(onDark.isNull());
    for (const TOutlineRow &row : QueenOutline) {
        for (int x = row.First; x <= row.Last; ++x) {
            // Compared as text so that a failure prints both colours as #RRGGBB instead of decimal
            // numbers.
            EXPECT_EQ(Hex(ColourAt(onLight, x, row.Row)), Hex(ColourAt(onDark, x, row.Row)))
                << "pixel " << x << "," << row.Row;
        }
    }
}

TEST(QueenPictures, LightWoodTakesTheCoarserGreen) {
    // #DEB584 of the empty square comes out as #DEB284 on the 5-6-5 grid.
    const std::map<TColour, int> counts = CountColours(LoadPicture("imgQueenOnWhite2.bmp"));
    // This also fails if the picture didn't load, because a null image yields an empty map; the
    // second check alone would pass then.
    EXPECT_GT(counts.count(0xDEB284), 0u);
    EXPECT_EQ(counts.count(0xDEB584), 0u);
}

} // namespace
