// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "QueensSearchInternal.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

namespace {

// Runs a table of small boards through FindConflict and compares the packed square it returns.
// Each case lists the queens already placed, the square being tried and the expected answer, where
// 0 means no conflict. The test body builds the board from the case, so a new case needs only a
// new table row.
struct TConflictCase {
    const char *Name;
    std::int32_t Size;
    std::vector<std::pair<int, int>> Queens; // besides the tried square, which always holds one
    int Row;
    int Col;
    std::int32_t Expected;
};

// Adding 1 to both parts keeps square (0, 0), packed as 65537, apart from the 0 for no conflict.
// Row 1, column 2 gives 2 * 65536 + 3 = 131075, the literal in the first case, which checks the
// packing independently of this helper.
constexpr std::int32_t Packed(int row, int col) {
    return (row + 1) * 65536 + (col + 1);
}

void PrintTo(const TConflictCase &c, std::ostream *out) {
    *out << c.Name;
}

class FindConflict : public ::testing::TestWithParam<TConflictCase> {};

TEST_P(FindConflict, ReportsTheFirstQueenInScanOrder) {
    const TConflictCase &c = GetParam();
    // One byte for each square, row after row, so on a board of size 5 the square (2, 1) is at
    // index 11.
    std::vector<std::uint8_t> board(static_cast<std::size_t>(c.Size * c.Size), 0);
    for (const auto &[row, col] : c.Queens) {
        board[static_cast<std::size_t>(row * c.Size + col)] = 1;
    }
    // Set before the call, so a case that expects 0 also shows that the tried queen isn't reported
    // as its own conflict.
    board[static_cast<std::size_t>(c.Row * c.Size + c.Col)] = 1;
    // The leading :: is needed: inside this test the plain name means the fixture class. In the
    // first case, tried at (2, 1), the neighbours above, left, right and up-left are empty and the
    // queen up-right at (1, 2) is reported.
    EXPECT_EQ(::FindConflict(board.data(), c.Size, c.Size, c.Row, c.Col), c.Expected);
}

// The order cases put two queens at the same distance, in adjacent positions of the scan:
// up, left, right, up-left, up-right; in the middle of the board and where one side of it
// has run out.
INSTANTIATE_TEST_SUITE_P(
    Table, FindConflict,
    ::testing::Values(
        TConflictCase{"DiagonalFromTheRowAbove", 4, {{0, 0}, {1, 2}}, 2, 1, 131075},
        TConflictCase{"StraightUpAfterAnEmptyFirstDistance", 4, {{0, 0}, {1, 2}}, 2, 0, 65537},
        TConflictCase{
            "NearestRowWinsOverAFartherDiagonal", 4, {{0, 0}, {1, 3}, {2, 1}}, 3, 3, Packed(1, 3)},
        TConflictCase{"EmptyBoard", 5, {}, 2, 2, 0},
        TConflictCase{"RowZeroSeesNothingAbove", 5, {{1, 0}, {1, 1}, {2, 3}}, 0, 2, 0},
        TConflictCase{"RowsBelowAreNeverRead", 5, {{3, 2}, {3, 1}, {4, 4}}, 2, 2, 0},
        TConflictCase{"UpBeforeLeft", 5, {{2, 1}, {1, 2}}, 2, 2, Packed(1, 2)},
        TConflictCase{"LeftBeforeRight", 5, {{2, 3}, {2, 1}}, 2, 2, Packed(2, 1)},
        TConflictCase{"RightBeforeUpLeft", 5, {{1, 1}, {2, 3}}, 2, 2, Packed(2, 3)},
        TConflictCase{"UpLeftBeforeUpRight", 5, {{1, 3}, {1, 1}}, 2, 2, Packed(1, 1)},
        TConflictCase{"UpRightAlone", 5, {{1, 3}}, 2, 2, Packed(1, 3)},
        TConflictCase{"UpBeforeRightAtTheLeftEdge", 5, {{2, 1}, {1, 0}}, 2, 0, Packed(1, 0)},
        TConflictCase{"RightBeforeUpRightAtTheLeftEdge", 5, {{1, 1}, {2, 1}}, 2, 0, Packed(2, 1)},
        TConflictCase{"LeftBeforeUpLeftAtTheRightEdge", 5, {{1, 3}, {2, 3}}, 2, 4, Packed(2, 3)},
        TConflictCase{"NearerDistanceFirst", 5, {{0, 2}, {1, 3}}, 2, 2, Packed(1, 3)},
        TConflictCase{"SameRowBeyondRowZero", 5, {{1, 0}}, 1, 4, Packed(1, 0)},
        TConflictCase{"NoWrapFromTheRightEdge", 5, {{2, 0}}, 1, 4, 0},
        TConflictCase{"NoWrapFromTheLeftEdge", 5, {{0, 4}, {1, 3}, {1, 4}}, 2, 0, 0},
        TConflictCase{"FarCornerOfTheLargestWindowBoard", 16, {{0, 0}}, 15, 15, Packed(0, 0)}),
    [](const ::testing::TestParamInfo<TConflictCase> &param) { return param.param.Name; });

} // namespace
