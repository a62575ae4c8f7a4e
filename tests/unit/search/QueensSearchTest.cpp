// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "QueensSearch.h"
#include "QueensSearchInternal.h"
#include "SearchRecording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace {

// Pins the callback protocol of the queens search: the order of events, their totals, where
// solutions arrive, how a stop unwinds and which sizes are refused. Many tests go through
// RecordSearch, which keeps each call with a copy of its board, or TallySearch, which just counts;
// both run SolveQueens. The PlaceRow tests instead call that step on a board of their own, so they
// can inspect what it leaves behind. Call numbers are 1-based and include polls, so one poll more
// or less in the search shifts the literals in several tables at once.
const std::string Poll = "seQueryStop(0,0,0,0)";

// Row 0 is also the last row here, so the acceptance is followed at once by the solution, with no
// poll between them.
TEST(QueensSearchStream, SizeOneIsThreePollsThenTheSolution) {
    const TRun run = RecordSearch(1);
    EXPECT_EQ(run.Result, 1);
    EXPECT_EQ(Describe(run.Calls), (std::vector<std::string>{
                                       Poll,
                                       Poll,
                                       Poll,
                                       "seAccepted(0,0,0,0) [0,0]",
                                       "seSolution(0,0,0,0) [0,0]",
                                       "seNoMoreSolutions(0,0,0,0) [0,0]",
                                   }));
}

// Either queen in row 0 attacks both squares of row 1: (0,0) shares a column with (1,0) and a
// diagonal with (1,1). seBacktrack names row 0, the row returned to, while its snapshot still
// shows the exhausted row's queen on (1,1).
TEST(QueensSearchStream, SizeTwoTriesEverySquareAndBacktracksTwice) {
    const TRun run = RecordSearch(2);
    EXPECT_EQ(run.Result, 0);
    EXPECT_EQ(Describe(run.Calls), (std::vector<std::string>{
                                       Poll,
                                       Poll,
                                       "seAccepted(0,0,0,0) [0,0]",
                                       Poll,
                                       Poll,
                                       "seCollision(1,0,0,0) [0,0 1,0]",
                                       Poll,
                                       "seCollision(1,1,0,0) [0,0 1,1]",
                                       Poll,
                                       "seBacktrack(0,0,0,0) [0,0 1,1]",
                                       Poll,
                                       Poll,
                                       "seAccepted(0,1,0,0) [0,1]",
                                       Poll,
                                       Poll,
                                       "seCollision(1,0,0,1) [0,1 1,0]",
                                       Poll,
                                       "seCollision(1,1,0,1) [0,1 1,1]",
                                       Poll,
                                       "seBacktrack(0,0,0,0) [0,1 1,1]",
                                       Poll,
                                       "seNoMoreSolutions(0,0,0,0) [0,1]",
                                   }));
}

TEST(QueensSearchStream, SizeFourOpensWithTheFirstDescentAndBacktrack) {
    const TRun run = RecordSearch(4);
    std::vector<std::string> opening;
    for (const TCall &call : run.Calls) {
        if (call.Event != seQueryStop && opening.size() < 10) {
            opening.push_back(Describe(call));
        }
    }
    // Square (2,2) is attacked by both (0,0) and (1,2), and the event names (1,2): the attacker in
    // the nearest row above is the one reported.
    EXPECT_EQ(opening, (std::vector<std::string>{
                           "seAccepted(0,0,0,0) [0,0]",
                           "seCollision(1,0,0,0) [0,0 1,0]",
                           "seCollision(1,1,0,0) [0,0 1,1]",
                           "seAccepted(1,2,0,0) [0,0 1,2]",
                           "seCollision(2,0,0,0) [0,0 1,2 2,0]",
                           "seCollision(2,1,1,2) [0,0 1,2 2,1]",
                           "seCollision(2,2,1,2) [0,0 1,2 2,2]",
                           "seCollision(2,3,1,2) [0,0 1,2 2,3]",
                           "seBacktrack(1,0,0,0) [0,0 1,2 2,3]",
                           "seAccepted(1,3,0,0) [0,0 1,3]",
                       }));
}

// Columns[r] is the column of the queen in row r, so {1, 3, 0, 2} stands for queens on (0,1),
// (1,3), (2,0) and (3,2).
struct TSolutionAt {
    std::int32_t Size;
    std::size_t CallNumber; // 1-based
    std::vector<int> Columns;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of its
// type; without it a failure would print the parameter in a generic form.
void PrintTo(const TSolutionAt &s, std::ostream *out) {
    *out << "Size" << s.Size << "Call" << s.CallNumber;
}

class QueensSearchSolutions : public ::testing::TestWithParam<TSolutionAt> {};

TEST_P(QueensSearchSolutions, ArriveAtTheirCallNumberWithTheirColumns) {
    const TSolutionAt &expected = GetParam();
    const TRun run = RecordSearch(expected.Size);
    ASSERT_GE(run.Calls.size(), expected.CallNumber);
    const TCall &call = run.Calls[expected.CallNumber - 1];
    EXPECT_EQ(call.Event, seSolution);
    EXPECT_EQ(Columns(call.Board, expected.Size), expected.Columns);
    // Exactly one earlier solution for the second of size 4, none for the first ones.
    std::size_t earlier = 0;
    for (std::size_t i = 0; i + 1 < expected.CallNumber; ++i) {
        earlier += run.Calls[i].Event == seSolution ? 1 : 0;
    }
    // The literal 112 ties this line to the table below: a further row for a later solution needs
    // its own expected count here.
    EXPECT_EQ(earlier, expected.Size == 4 && expected.CallNumber == 112 ? 1U : 0U);
}

INSTANTIATE_TEST_SUITE_P(Table, QueensSearchSolutions,
                         ::testing::Values(TSolutionAt{4, 74, {1, 3, 0, 2}},
                                           TSolutionAt{4, 112, {2, 0, 3, 1}},
                                           TSolutionAt{8, 2182, {0, 4, 7, 5, 2, 6, 1, 3}}));

TEST(QueensSearchStream, CompletedSearchesEndWithOneQueenInTheLastColumnOfRowZero) {
    for (const std::int32_t size : {2, 3, 8}) {
        const TRun run = RecordSearch(size);
        ASSERT_FALSE(run.Calls.empty());
        // Row 0's queen is still on the last square it tried when the search ends, so size 8 must
        // give [0,7]. Sizes 2 and 3 have no solution and size 8 has 92, yet the ending has the
        // same form.
        EXPECT_EQ(Describe(run.Calls.back()),
                  "seNoMoreSolutions(0,0,0,0) [0," + std::to_string(size - 1) + "]")
            << "size " << size;
    }
}

struct TTotals {
    std::int32_t Size;
    std::array<std::uint64_t, 6> PerEvent; // in event-code order
    std::uint64_t Calls;
};

void PrintTo(const TTotals &t, std::ostream *out) {
    *out << "Size" << t.Size;
}

class QueensSearchTotals : public ::testing::TestWithParam<TTotals> {};

TEST_P(QueensSearchTotals, CountEveryEventOfACompletedSearch) {
    const TTotals &expected = GetParam();
    const TTally tally = TallySearch(expected.Size);
    EXPECT_EQ(tally.PerEvent, expected.PerEvent);
    EXPECT_EQ(tally.Calls, expected.Calls);
    // The returned number must agree with the solutions announced through the callback.
    EXPECT_EQ(static_cast<std::uint64_t>(tally.Result), expected.PerEvent[seSolution]);
}

// Columns: seCollision, seAccepted, seBacktrack, seSolution, seNoMoreSolutions, seQueryStop.
INSTANTIATE_TEST_SUITE_P(Table, QueensSearchTotals,
                         ::testing::Values(TTotals{1, {0, 1, 0, 1, 1, 3}, 6},
                                           TTotals{2, {4, 2, 2, 0, 1, 13}, 22},
                                           TTotals{3, {13, 5, 5, 0, 1, 34}, 58},
                                           TTotals{4, {44, 16, 14, 2, 1, 105}, 182},
                                           TTotals{5, {167, 53, 43, 10, 1, 360}, 634},
                                           TTotals{6, {742, 152, 148, 4, 1, 1343}, 2390},
                                           TTotals{7, {3033, 551, 511, 40, 1, 5158}, 9294},
                                           TTotals{8, {13664, 2056, 1964, 92, 1, 21705}, 39482}));

// With C row visits (one more than the backtracks), A acceptances and S solutions, a
// completed search sends A = C - 1 + S, N*C - A collisions and (N + 2)*C + A - 1 polls.
// Checked beyond the sizes of the table above.
TEST(QueensSearchTotals, FollowTheRowVisitRelationsUpToSizeTen) {
    for (std::int32_t n = 1; n <= 10; ++n) {
        const TTally tally = TallySearch(n);
        // The visit of row 0 ends with seNoMoreSolutions instead of a backtrack, hence the one
        // added. Size 4 has 14 backtracks, so C = 15, A = 15 - 1 + 2 = 16, collisions are 4 * 15 -
        // 16 = 44 and polls 6 * 15 + 16 - 1 = 105.
        const std::int64_t c = static_cast<std::int64_t>(tally.PerEvent[seBacktrack]) + 1;
        const auto a = static_cast<std::int64_t>(tally.PerEvent[seAccepted]);
        const auto s = static_cast<std::int64_t>(tally.PerEvent[seSolution]);
        // An acceptance either opens one visit of the next row or, in the last row, yields one
        // solution; the visit of row 0 is the one that no acceptance opens.
        EXPECT_EQ(a, c - 1 + s) << "size " << n;
        // A visit tries all n squares of its row, and a square that is not accepted collides.
        EXPECT_EQ(static_cast<std::int64_t>(tally.PerEvent[seCollision]), n * c - a)
            << "size " << n;
        EXPECT_EQ(static_cast<std::int64_t>(tally.PerEvent[seQueryStop]), (n + 2) * c + a - 1)
            << "size " << n;
        EXPECT_EQ(tally.PerEvent[seNoMoreSolutions], 1U) << "size " << n;
    }
}

TEST(QueensSearchResult, IsTheNumberOfSolutionsForSizesOneToThirteen) {
    const std::int32_t expected[] = {1, 0, 0, 2, 10, 4, 40, 92, 352, 724, 2680, 14200, 73712};
    for (std::int32_t n = 1; n <= 13; ++n) {
        const TTally tally = TallySearch(n);
        EXPECT_EQ(tally.Result, expected[n - 1]) << "size " << n;
        EXPECT_EQ(tally.PerEvent[seSolution], static_cast<std::uint64_t>(tally.Result));
        if (n == 12) {
            EXPECT_EQ(tally.Calls, 23604090U);
        }
    }
}

// StopAtCall has to be the number of a poll, because the test expects each call from there on to
// be one. Calls is StopAtCall plus one poll for each row above the row where the stop was
// answered: 33 in row 3 gives 33 + 3 = 36.
struct TStop {
    std::int32_t Size;
    std::size_t StopAtCall;
    std::size_t Calls;
    std::int32_t Result;
};

void PrintTo(const TStop &s, std::ostream *out) {
    *out << "Size" << s.Size << "StopAtCall" << s.StopAtCall;
}

class QueensSearchStop : public ::testing::TestWithParam<TStop> {};

TEST_P(QueensSearchStop, UnwindsWithOnePollPerEnclosingRow) {
    const TStop &stop = GetParam();
    const TRun run = RecordSearch(stop.Size, stop.StopAtCall);
    EXPECT_EQ(run.Result, stop.Result);
    ASSERT_EQ(run.Calls.size(), stop.Calls);
    std::int32_t solutions = 0;
    for (std::size_t i = 0; i < run.Calls.size(); ++i) {
        const TCall &call = run.Calls[i];
        solutions += call.Event == seSolution ? 1 : 0;
        if (i + 1 >= stop.StopAtCall) {
            EXPECT_EQ(Describe(call), Poll) << "call " << i + 1;
        }
    }
    EXPECT_EQ(solutions, stop.Result);
}

// A stop at call 1 has no enclosing row left to poll, so even size 16 ends after that single call.
INSTANTIATE_TEST_SUITE_P(
    Table, QueensSearchStop,
    ::testing::Values(TStop{1, 1, 1, 0}, TStop{2, 1, 1, 0}, TStop{4, 1, 1, 0}, TStop{8, 1, 1, 0},
                      TStop{16, 1, 1, 0},
                      // the poll after the queen put on (3, 1): rows 2, 1 and 0 poll once more
                      TStop{4, 33, 36, 0},
                      // the poll just before the first solution's acceptance suppresses it
                      TStop{4, 72, 75, 0},
                      // the first poll after that solution keeps it
                      TStop{4, 75, 78, 1}));

// Uses an unstopped run to show where call 33 lies in the tree, which the stop table and the
// PlaceRow test below rely on. Index 32 is call 33, and index 33 is the event that a stop there
// cuts off.
TEST(QueensSearchStop, TheStoppingPollFollowsTheQueenPutOnThreeOne) {
    const TRun run = RecordSearch(4);
    // Call 33 is the poll; the square reported next in the full stream is the one put down.
    ASSERT_GT(run.Calls.size(), 33U);
    EXPECT_EQ(Describe(run.Calls[32]), Poll);
    EXPECT_EQ(run.Calls[33].Row, 3);
    EXPECT_EQ(run.Calls[33].Col, 1);
}

// Size 0 returns before the first poll, whereas a negative size polls once and then ends without
// seNoMoreSolutions.
TEST(QueensSearchSizes, ZeroNeverCallsAndNegativeSizesPollOnce) {
    EXPECT_TRUE(RecordSearch(0).Calls.empty());
    EXPECT_EQ(RecordSearch(0).Result, 0);
    for (const std::int32_t size : {-1, -3, std::numeric_limits<std::int32_t>::min()}) {
        const TRun run = RecordSearch(size);
        EXPECT_EQ(run.Result, 0) << "size " << size;
        EXPECT_EQ(Describe(run.Calls), std::vector<std::string>{Poll}) << "size " << size;
    }
}

// Above this size the packed squares of FindConflict would overflow; such a search could
// never finish anyway.
TEST(QueensSearchSizes, SizesBeyondThePackableBoardAreRefusedBeforeAnyCall) {
    // 46341 is the first size whose square, 2147488281, exceeds the largest 32-bit signed value,
    // and 65536 squared is 2^32, which wraps to 0 in 32 bits.
    for (const std::int32_t size :
         {MaxQueensBoardSize + 1, 46341, 65536, std::numeric_limits<std::int32_t>::max()}) {
        std::vector<TCall> calls;
        EXPECT_THROW(calls = RecordSearch(size).Calls, std::length_error) << "size " << size;
        EXPECT_TRUE(calls.empty());
    }
}

// A plain function pointer carries no context, so the count is kept here and the test must zero it
// before each search.
int CallsSeen = 0;

std::int32_t StopFromCall33(const std::uint8_t *, std::uint32_t event, std::int32_t, std::int32_t,
                            std::int32_t, std::int32_t) {
    ++CallsSeen;
    return event == seQueryStop && CallsSeen >= 33 ? 1 : 0;
}

TEST(PlaceRow, LeavesItsQueensOnTheBoardWhenStopped) {
    std::vector<std::uint8_t> board(16, 0);
    std::int32_t solutions = 0;
    CallsSeen = 0;
    PlaceRow(board.data(), 4, 4, 0, StopFromCall33, solutions);
    EXPECT_EQ(CallsSeen, 36);
    EXPECT_EQ(solutions, 0);
    std::vector<std::uint8_t> expected(16, 0);
    // The queen on (3,1) is already on the board when poll 33 is answered, before its collision or
    // acceptance is reported. The stop leaves the queens of all four rows standing, at indices 0,
    // 7, 9 and 13.
    for (const auto &[row, col] : {std::pair{0, 0}, {1, 3}, {2, 1}, {3, 1}}) {
        expected[static_cast<std::size_t>(row * 4 + col)] = 1;
    }
    EXPECT_EQ(board, expected);
}

TEST(PlaceRow, SearchesBelowAGivenRowAndLeavesThatRowEmpty) {
    // Queen (0, 1) already stands; row 1 on completes only the solution 1, 3, 0, 2.
    std::vector<std::uint8_t> board(16, 0);
    board[1] = 1;
    const std::vector<std::uint8_t> before = board;
    // The callback is a lambda passed as a function pointer, so it cannot capture; a static is
    // reachable without that. It outlives the test, so it is cleared in case the test runs again
    // in the same process.
    static std::vector<std::string> events;
    events.clear();
    std::int32_t solutions = 0;
    PlaceRow(
        board.data(), 4, 4, 1,
        [](const std::uint8_t *snapshot, std::uint32_t event, std::int32_t row, std::int32_t col,
           std::int32_t otherRow, std::int32_t otherCol) -> std::int32_t {
            if (event != seQueryStop) {
                events.push_back(Describe({event, row, col, otherRow, otherCol, snapshot,
                                           std::vector<std::uint8_t>(snapshot, snapshot + 16)}));
            }
            return 0;
        },
        solutions);
    EXPECT_EQ(solutions, 1);
    // The row 1 queen still shows in the last backtrack snapshot but is gone once PlaceRow
    // returns, so a completed call hands the board back as it got it.
    EXPECT_EQ(board, before);
    ASSERT_FALSE(events.empty());
    // Started at row 1, the search ends by backtracking to row 0; seNoMoreSolutions does not
    // appear, as it belongs to a search that starts at row 0.
    EXPECT_EQ(events.back(), "seBacktrack(0,0,0,0) [0,1 1,3]");
    EXPECT_EQ(std::count(events.begin(), events.end(), "seSolution(3,2,0,0) [0,1 1,3 2,0 3,2]"), 1);
}

} // namespace
