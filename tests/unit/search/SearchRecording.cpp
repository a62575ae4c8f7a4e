// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "SearchRecording.h"

#include "QueensSearch.h"

#include <cmath>
#include <cstddef>
#include <sstream>

namespace {

// Runs SolveQueens under a callback that either records or counts its calls, and turns recorded
// calls into text that tests can compare. RecordSearch and TallySearch each put a local object
// behind a file-level pointer, run the search and hand the object's contents back; the callbacks
// write through that pointer, so they work only while such a run is active. Describe builds on
// Queens and EventName, and Columns on Queens. The pointers are plain globals, so searches on two
// threads at once would mix their data.
struct TRecording {
    std::int32_t Size = 0;
    std::size_t StopAtCall = 0;
    TRun Run;
};

// The callback has no context argument, so the recording it writes to is reached here.
TRecording *ActiveRecording = nullptr;
TTally *ActiveTally = nullptr;

std::int32_t RecordCall(const std::uint8_t *board, std::uint32_t event, std::int32_t row,
                        std::int32_t col, std::int32_t otherRow, std::int32_t otherCol) {
    TRecording &recording = *ActiveRecording;
    // Address is kept to compare which block was passed, while Board holds a copy, because the
    // search goes on changing the same block after the callback returns.
    TCall call{event, row, col, otherRow, otherCol, board, {}};
    if (board != nullptr) {
        const auto squares = static_cast<std::size_t>(recording.Size) * recording.Size;
        call.Board.assign(board, board + squares);
    }
    recording.Run.Calls.push_back(std::move(call));
    // The current call is already stored, so a StopAtCall of 33 takes effect on call 33 itself. If
    // that call is not a poll, the next poll is the first one answered 1.
    const bool stopping =
        recording.StopAtCall != 0 && recording.Run.Calls.size() >= recording.StopAtCall;
    return event == seQueryStop && stopping ? 1 : 0;
}

std::int32_t TallyCall(const std::uint8_t *, std::uint32_t event, std::int32_t, std::int32_t,
                       std::int32_t, std::int32_t) {
    ++ActiveTally->Calls;
    // A code of 6 or more raises Calls alone, which keeps the array access in range.
    if (event < ActiveTally->PerEvent.size()) {
        ++ActiveTally->PerEvent[event];
    }
    return 0;
}

template <typename T> class TActiveGuard {
public:
    // FPrevious reads the slot before the body overwrites it. Restoring that value, also when an
    // exception unwinds, lets one run be nested in another.
    TActiveGuard(T *&slot, T *value) : FSlot(slot), FPrevious(slot) { slot = value; }
    ~TActiveGuard() { FSlot = FPrevious; }
    TActiveGuard(const TActiveGuard &) = delete;
    TActiveGuard &operator=(const TActiveGuard &) = delete;

private:
    T *&FSlot;
    T *FPrevious;
};

} // namespace

TRun RecordSearch(std::int32_t size, std::size_t stopAtCall) {
    TRecording recording{size, stopAtCall, {}};
    const TActiveGuard<TRecording> guard(ActiveRecording, &recording);
    recording.Run.Result = SolveQueens(size, RecordCall);
    // Run is a member, so without std::move the return would copy every recorded board.
    return std::move(recording.Run);
}

TTally TallySearch(std::int32_t size) {
    TTally tally;
    const TActiveGuard<TTally> guard(ActiveTally, &tally);
    tally.Result = SolveQueens(size, TallyCall);
    return tally;
}

const char *EventName(std::uint32_t event) {
    static const char *const Names[] = {"seCollision", "seAccepted",        "seBacktrack",
                                        "seSolution",  "seNoMoreSolutions", "seQueryStop"};
    return event < std::size(Names) ? Names[event] : "unknown";
}

std::vector<std::pair<int, int>> Queens(const std::vector<std::uint8_t> &board, int size) {
    std::vector<std::pair<int, int>> queens;
    for (std::size_t i = 0; i < board.size(); ++i) {
        if (board[i] != 0) {
            // Squares are stored row by row: at size 4, index 6 is (1, 2). An empty board skips
            // the loop, so nothing is divided by size.
            queens.emplace_back(static_cast<int>(i) / size, static_cast<int>(i) % size);
        }
    }
    return queens;
}

std::vector<int> Columns(const std::vector<std::uint8_t> &board, int size) {
    std::vector<int> columns(static_cast<std::size_t>(size), -1);
    for (const auto &[row, col] : Queens(board, size)) {
        // A second queen in the same row overwrites the first, and CheckSnapshot uses that to
        // detect it.
        columns[static_cast<std::size_t>(row)] = col;
    }
    return columns;
}

std::string Describe(const TCall &call) {
    std::ostringstream text;
    text << EventName(call.Event) << "(" << call.Row << "," << call.Col << "," << call.OtherRow
         << "," << call.OtherCol << ")";
    if (call.Address != nullptr) {
        // The side is recovered from the number of squares, 16 giving 4; rounding keeps an inexact
        // root from being cut to the number below.
        const int size = static_cast<int>(std::lround(std::sqrt(call.Board.size())));
        text << " [";
        const char *separator = "";
        for (const auto &[row, col] : Queens(call.Board, size)) {
            text << separator << row << "," << col;
            separator = " ";
        }
        text << "]";
    }
    return text.str();
}

std::vector<std::string> Describe(const std::vector<TCall> &calls) {
    std::vector<std::string> texts;
    texts.reserve(calls.size());
    for (const TCall &call : calls) {
        texts.push_back(Describe(call));
    }
    return texts;
}
