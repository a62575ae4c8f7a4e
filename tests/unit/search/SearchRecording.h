// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include "SearchEvents.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One call of the search callback as the test saw it, with a copy of the snapshot.
struct TCall {
    std::uint32_t Event = 0;
    std::int32_t Row = 0;
    std::int32_t Col = 0;
    std::int32_t OtherRow = 0;
    std::int32_t OtherCol = 0;
    const std::uint8_t *Address = nullptr;
    std::vector<std::uint8_t> Board; // empty when the callback got no board
};

struct TRun {
    std::int32_t Result = 0;
    std::vector<TCall> Calls;
};

// Runs SolveQueens(size) with a callback that records every call. When stopAtCall is
// non-zero, every poll from that (1-based) call number on is answered 1, as the run
// controller does once a stop has been asked for.
TRun RecordSearch(std::int32_t size, std::size_t stopAtCall = 0);

// Counts per event code and in all, for searches too long to record.
struct TTally {
    std::array<std::uint64_t, 6> PerEvent{};
    std::uint64_t Calls = 0;
    std::int32_t Result = 0;
};
TTally TallySearch(std::int32_t size);

// "seAccepted(1,2,0,0) [0,0 1,2]": name, the four coordinates, and the queens of the
// snapshot (row,col pairs in board order); polls show no brackets unless a board came.
std::string Describe(const TCall &call);
std::vector<std::string> Describe(const std::vector<TCall> &calls);

// The queens of a snapshot as (row, col) pairs, in board order.
std::vector<std::pair<int, int>> Queens(const std::vector<std::uint8_t> &board, int size);
// The column of each row's queen, -1 for an empty row.
std::vector<int> Columns(const std::vector<std::uint8_t> &board, int size);
const char *EventName(std::uint32_t event);
