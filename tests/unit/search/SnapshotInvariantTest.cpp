// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "SearchRecording.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

namespace {

// Checks each recorded call of complete searches against the rules of its event, then checks which
// event may follow it. CheckSnapshot judges one call alone: it rebuilds the queens from the copied
// board, works out how many rows must be filled and finds attackers with Attacks, so the search's
// own conflict test is not reused. The parameterized test walks the recording and covers what one
// call cannot show: a constant board address, the order of events and distinct solutions. Attacks
// ignores queens sharing a row, so callers pass two different rows.
bool Attacks(int row, int col, int otherRow, int otherCol) {
    return col == otherCol || std::abs(row - otherRow) == std::abs(col - otherCol);
}

// Checks one snapshot against what its event promises and returns the first broken rule.
std::string CheckSnapshot(const TCall &call, int n) {
    if (call.Event == seQueryStop) {
        return call.Address == nullptr ? "" : "poll with a board";
    }
    for (const std::uint8_t byte : call.Board) {
        if (byte > 1) {
            return "byte other than 0 or 1";
        }
    }
    const std::vector<int> columns = Columns(call.Board, n);
    for (const auto &[row, col] : Queens(call.Board, n)) {
        // Columns keeps the last queen of a row, so an earlier one in the same row does not match:
        // with queens on (1,0) and (1,2), columns[1] is 2 and (1,0) is reported.
        if (columns[static_cast<std::size_t>(row)] != col) {
            return "two queens in row " + std::to_string(row);
        }
    }
    // The rows that must hold exactly one queen; all rows below them are empty.
    int filledRows = 0;
    int expectedCol = -1; // the queen of the last filled row, where the event fixes it
    switch (call.Event) {
    case seCollision:
    case seAccepted:
        filledRows = call.Row + 1;
        expectedCol = call.Col;
        break;
    case seBacktrack:
        // Row is the row returned to, and the exhausted row below it still holds its queen in the
        // last column. In "seBacktrack(1,0,0,0) [0,0 1,2 2,3]" that makes 1 + 2 = 3 filled rows
        // ending in column 3.
        filledRows = call.Row + 2;
        expectedCol = n - 1;
        break;
    case seSolution:
        if (call.Row != n - 1) {
            return "solution outside the last row";
        }
        filledRows = n;
        expectedCol = call.Col;
        break;
    case seNoMoreSolutions:
        filledRows = 1;
        expectedCol = n - 1;
        break;
    default:
        return "unknown event";
    }
    for (int row = 0; row < n; ++row) {
        const bool filled = columns[static_cast<std::size_t>(row)] >= 0;
        // Fails both for a gap among the rows that must be filled and for a queen left over below
        // them.
        if (filled != (row < filledRows)) {
            return "row " + std::to_string(row) + (filled ? " not empty" : " empty");
        }
    }
    if (columns[static_cast<std::size_t>(filledRows - 1)] != expectedCol) {
        return "event square not on the board";
    }
    const bool usesOther = call.Event == seCollision;
    if (!usesOther && (call.OtherRow != 0 || call.OtherCol != 0)) {
        return "unused coordinates not zero";
    }
    if ((call.Event == seBacktrack || call.Event == seNoMoreSolutions) && call.Col != 0) {
        return "unused column not zero";
    }
    if (call.Event == seNoMoreSolutions && call.Row != 0) {
        return "unused row not zero";
    }
    if (call.Event == seCollision || call.Event == seAccepted || call.Event == seSolution) {
        // The nearest attacking row above, found independently of the scan order.
        int attacker = -1;
        // Walks upwards from the event's row and stops at the first hit. For (2,2) over queens on
        // (0,0) and (1,2), both attack, and row 1 is the one kept.
        for (int row = call.Row - 1; row >= 0 && attacker < 0; --row) {
            if (Attacks(call.Row, call.Col, row, columns[static_cast<std::size_t>(row)])) {
                attacker = row;
            }
        }
        if (call.Event != seCollision && attacker >= 0) {
            return "accepted an attacked square";
        }
        if (call.Event == seSolution) {
            // Compares every pair of rows, whereas the scan above covers just the pairs that
            // include the last row.
            for (int a = 0; a < n; ++a) {
                for (int b = a + 1; b < n; ++b) {
                    if (Attacks(a, columns[static_cast<std::size_t>(a)], b,
                                columns[static_cast<std::size_t>(b)])) {
                        return "solution with attacking queens";
                    }
                }
            }
        }
        if (call.Event != seCollision) {
            return "";
        }
        // With no attacker the value stays -1, which differs from any real row, so a collision
        // reported without cause fails here too.
        if (attacker != call.OtherRow ||
            columns[static_cast<std::size_t>(attacker < 0 ? 0 : attacker)] != call.OtherCol) {
            return "reported attacker is not the nearest one";
        }
    }
    return "";
}

class SearchSnapshots : public ::testing::TestWithParam<int> {};

TEST_P(SearchSnapshots, KeepTheirPromisesThroughACompletedSearch) {
    const int n = GetParam();
    const TRun run = RecordSearch(n);
    ASSERT_FALSE(run.Calls.empty());
    const std::uint8_t *address = nullptr;
    std::set<std::vector<int>> solutions;
    for (std::size_t i = 0; i < run.Calls.size(); ++i) {
        const TCall &call = run.Calls[i];
        ASSERT_EQ(CheckSnapshot(call, n), "") << "call " << i + 1 << ": " << Describe(call);
        if (call.Address != nullptr) {
            if (address == nullptr) {
                address = call.Address;
            }
            // The address is taken from the first call that has a board; all later ones must pass
            // the same block, so the search works on one board throughout.
            ASSERT_EQ(call.Address, address) << "call " << i + 1;
        }
        if (call.Event == seSolution) {
            solutions.insert(Columns(call.Board, n));
        }
        if (i + 1 == run.Calls.size()) {
            break;
        }
        // What may follow each event.
        const TCall &next = run.Calls[i + 1];
        // No poll may come between the last row's acceptance and its solution, so a stop cannot
        // separate the two.
        if (call.Event == seAccepted && call.Row == n - 1) {
            ASSERT_EQ(next.Event, seSolution) << "call " << i + 2;
            ASSERT_EQ(std::pair(next.Row, next.Col), std::pair(call.Row, call.Col));
            ASSERT_EQ(next.Board, call.Board);
        } else if (call.Event != seQueryStop && n >= 2) {
            ASSERT_EQ(next.Event, seQueryStop) << "call " << i + 2 << " after " << Describe(call);
        }
        ASSERT_NE(call.Event, seNoMoreSolutions) << "call " << i + 1 << " is not the last";
    }
    EXPECT_EQ(run.Calls.back().Event, seNoMoreSolutions);
    // The set drops duplicates, so a repeated solution makes it smaller than the returned count.
    EXPECT_EQ(static_cast<int>(solutions.size()), run.Result) << "a solution came twice";
}

// Range leaves out its end, so sizes 1 to 7 run; size 7 already makes 9294 calls.
INSTANTIATE_TEST_SUITE_P(Sizes, SearchSnapshots, ::testing::Range(1, 8));

} // namespace
