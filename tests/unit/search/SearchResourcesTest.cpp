// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "AllocationProbe.h"
#include "QueensSearch.h"
#include "SearchRecording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <ostream>
#include <set>

namespace {

// The callbacks below have no context argument; they share this state with their test.
const TAllocationProbe *Probe = nullptr;
std::size_t CallsSeen = 0;
std::ptrdiff_t MaxLiveSeen = 0;
std::size_t ThrowAtCall = 0;

// ThrowAtCall is left alone, so a test using ThrowAtTheChosenCall has to set it itself.
void ResetCallState() {
    CallsSeen = 0;
    MaxLiveSeen = 0;
}

std::int32_t WatchAllocations(const std::uint8_t *, std::uint32_t, std::int32_t, std::int32_t,
                              std::int32_t, std::int32_t) {
    ++CallsSeen;
    // Sampled inside the callback because the block is released before SolveQueens returns. Probe
    // must point to a living probe by then.
    MaxLiveSeen = std::max(MaxLiveSeen, Probe->GetLive());
    // Enough to be inside the search; a complete size-16 search would take minutes.
    return CallsSeen >= 1000 ? 1 : 0;
}

struct TAllocationCase {
    std::int32_t Size;
    std::size_t Allocations;
    std::size_t Bytes;
};

void PrintTo(const TAllocationCase &c, std::ostream *out) {
    *out << "Size" << c.Size;
}

class SearchBoardBlock : public ::testing::TestWithParam<TAllocationCase> {};

// The allocation is counted through the probe, its lifetime by sampling during the calls and once
// more after the return. The final check also covers searches that were stopped early, since size
// 8 would need 39482 calls and is cut off at 1000.
TEST_P(SearchBoardBlock, IsOneBlockOfSizeSquaredLivingForTheCall) {
    const TAllocationCase &c = GetParam();
    ResetCallState();
    const TAllocationProbe probe;
    Probe = &probe;
    SolveQueens(c.Size, WatchAllocations);
    EXPECT_EQ(probe.GetAllocations(), c.Allocations);
    if (c.Allocations != 0) {
        EXPECT_EQ(probe.GetLastAllocationSize(), c.Bytes);
        EXPECT_EQ(MaxLiveSeen, 1);
    }
    EXPECT_EQ(probe.GetLive(), 0);
}

// Size 16 needs 16 * 16 = 256 bytes, one for each square. Sizes 0 and -3 must not allocate at all,
// although -3 still polls once.
INSTANTIATE_TEST_SUITE_P(Table, SearchBoardBlock,
                         ::testing::Values(TAllocationCase{1, 1, 1}, TAllocationCase{8, 1, 64},
                                           TAllocationCase{16, 1, 256}, TAllocationCase{0, 0, 0},
                                           TAllocationCase{-3, 0, 0}));

// The board is allocated before the first poll, so a callback never runs for a search that could
// not get its memory.
TEST(SearchBoardBlock, AFailedAllocationRaisesBadAllocBeforeAnyCall) {
    ResetCallState();
    TAllocationProbe probe;
    Probe = &probe;
    probe.SetFailAllocations(true);
    EXPECT_THROW(SolveQueens(8, WatchAllocations), std::bad_alloc);
    EXPECT_EQ(CallsSeen, 0U);
}

// Unrelated to std::exception and carrying the call number, so the test can tell that this very
// exception came through and not another one.
struct TCallbackFailure {
    std::size_t Call;
};

std::int32_t ThrowAtTheChosenCall(const std::uint8_t *, std::uint32_t, std::int32_t, std::int32_t,
                                  std::int32_t, std::int32_t) {
    // Counts before comparing, so call numbers start at 1 and a ThrowAtCall of 0 matches no call.
    if (++CallsSeen == ThrowAtCall) {
        throw TCallbackFailure{CallsSeen};
    }
    return 0;
}

struct TThrowCase {
    std::int32_t Size;
    std::size_t Call;
};

void PrintTo(const TThrowCase &c, std::ostream *out) {
    *out << "Size" << c.Size << "Call" << c.Call;
}

class SearchCallbackException : public ::testing::TestWithParam<TThrowCase> {};

TEST_P(SearchCallbackException, ReachesTheCallerUnchangedAndFreesTheBoard) {
    const auto [size, call] = GetParam();
    ResetCallState();
    ThrowAtCall = call;
    {
        const TAllocationProbe probe;
        try {
            SolveQueens(size, ThrowAtTheChosenCall);
            ADD_FAILURE() << "no exception";
        } catch (const TCallbackFailure &failure) {
            EXPECT_EQ(failure.Call, call);
        }
        // Equality shows that unwinding made no further callback, not even the polls that a normal
        // stop sends from the enclosing rows.
        EXPECT_EQ(CallsSeen, call) << "the search went on after the exception";
        EXPECT_EQ(probe.GetAllocations(), 1U);
        EXPECT_EQ(probe.GetLive(), 0);
    }
    // Nothing of the abandoned search lingers into the next one.
    EXPECT_EQ(TallySearch(size).Result, size == 4 ? 2 : 4);
}

// Size 4: call 1 is the first poll, 3 the first seAccepted, 74 the first seSolution;
// size 6: deep inside the tree.
INSTANTIATE_TEST_SUITE_P(Table, SearchCallbackException,
                         ::testing::Values(TThrowCase{4, 1}, TThrowCase{4, 3}, TThrowCase{4, 74},
                                           TThrowCase{6, 1500}));

// A nested search, as the window starts when Play is pressed from inside a handler.
std::vector<TCall> OuterCalls;
// Collects the boards of all nested searches, not just the latest, so each outer call is compared
// with every inner address seen so far.
std::set<const std::uint8_t *> InnerAddresses;
std::size_t InnerCalls = 0;
std::size_t NestedFaults = 0;

std::int32_t CountInner(const std::uint8_t *board, std::uint32_t, std::int32_t, std::int32_t,
                        std::int32_t, std::int32_t) {
    ++InnerCalls;
    if (board != nullptr) {
        InnerAddresses.insert(board);
    }
    return 0;
}

std::int32_t NestAtEveryCall(const std::uint8_t *board, std::uint32_t event, std::int32_t row,
                             std::int32_t col, std::int32_t otherRow, std::int32_t otherCol) {
    // Five squared, matching the SolveQueens(5) call in the test; the two have to change together.
    constexpr std::size_t OuterSquares = 25;
    TCall call{event, row, col, otherRow, otherCol, board, {}};
    if (board != nullptr) {
        call.Board.assign(board, board + OuterSquares);
    }
    // Reset for each outer call, because the next check expects the 182 calls of one complete
    // size-4 search.
    InnerCalls = 0;
    const std::int32_t innerResult = SolveQueens(4, CountInner);
    // One live block after the nested search means its board is already freed and the outer one
    // still stands. Faults are summed here and checked once at the end.
    NestedFaults += innerResult == 2 && InnerCalls == 182 && Probe->GetLive() == 1 ? 0 : 1;
    if (board != nullptr) {
        const std::vector<std::uint8_t> after(board, board + OuterSquares);
        // The outer block stays allocated while the nested search runs, so its address must not
        // turn up among the inner ones, and its bytes must equal the copy taken beforehand.
        NestedFaults += after == call.Board && InnerAddresses.count(board) == 0 ? 0 : 1;
    }
    OuterCalls.push_back(std::move(call));
    return 0;
}

TEST(SearchNesting, ASearchInsideTheCallbackLeavesTheOuterSearchAsItWas) {
    const TRun plain = RecordSearch(5);
    OuterCalls.clear();
    InnerAddresses.clear();
    NestedFaults = 0;
    std::int32_t result = 0;
    {
        const TAllocationProbe probe;
        Probe = &probe;
        result = SolveQueens(5, NestAtEveryCall);
        // One block for the outer search plus one for each nested search: the 634 calls of size 5
        // make 635. The vectors and the set filled by the callbacks have no share in this number.
        EXPECT_EQ(probe.GetAllocations(), 1 + plain.Calls.size());
        EXPECT_EQ(probe.GetLive(), 0);
    }
    EXPECT_EQ(result, plain.Result);
    EXPECT_EQ(NestedFaults, 0U);
    EXPECT_EQ(Describe(OuterCalls), Describe(plain.Calls));
}

} // namespace
