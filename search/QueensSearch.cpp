// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "QueensSearch.h"
#include "QueensSearchInternal.h"

#include <cstddef>
#include <memory>
#include <stdexcept>

namespace {

constexpr std::int32_t PackSquare(std::int32_t row, std::int32_t col) {
    return (row + 1) * 65536 + (col + 1);
}

// A poll carries no board and no coordinates; only its answer matters.
inline bool StopAsked(SearchCallback callback) {
    return callback(nullptr, seQueryStop, 0, 0, 0, 0) != 0;
}

} // namespace

std::int32_t FindConflict(const std::uint8_t *board, std::int32_t size, std::int32_t columnCount,
                          std::int32_t row, std::int32_t col) {
    const std::uint8_t *const square = board + static_cast<std::ptrdiff_t>(row) * size + col;
    const std::int32_t toRight = columnCount - 1 - col;
    std::int32_t d = 1;
    // While there is a row d above, all five directions may apply. Keeping the order
    // (up, left, right, up-left, up-right) at each distance fixes which queen is
    // reported on boards that break the one-queen-per-row rule.
    const std::uint8_t *above = square;
    for (; d <= row && d < size; ++d) {
        above -= size;
        if (*above != 0) {
            return PackSquare(row - d, col);
        }
        const bool left = d <= col;
        const bool right = d <= toRight;
        if (left && square[-d] != 0) {
            return PackSquare(row, col - d);
        }
        if (right && square[d] != 0) {
            return PackSquare(row, col + d);
        }
        if (left && above[-d] != 0) {
            return PackSquare(row - d, col - d);
        }
        if (right && above[d] != 0) {
            return PackSquare(row - d, col + d);
        }
    }
    // Past row 0 only the same row is left; stop once both ends of it are passed.
    for (; d < size && (d <= col || d <= toRight); ++d) {
        if (d <= col && square[-d] != 0) {
            return PackSquare(row, col - d);
        }
        if (d <= toRight && square[d] != 0) {
            return PackSquare(row, col + d);
        }
    }
    return 0;
}

void PlaceRow(std::uint8_t *board, std::int32_t size, std::int32_t columnCount, std::int32_t row,
              SearchCallback callback, std::int32_t &solutionCount) {
    if (StopAsked(callback)) {
        return;
    }
    std::uint8_t *const rowStart = board + static_cast<std::ptrdiff_t>(row) * size;
    const bool lastRow = row + 1 >= size; // not size - 1: size may be INT32_MIN
    for (std::int32_t col = 0; col < columnCount; ++col) {
        rowStart[col] = 1;
        // A stop leaves the queen standing: the board is discarded right after anyway.
        if (StopAsked(callback)) {
            return;
        }
        const std::int32_t conflict = FindConflict(board, size, columnCount, row, col);
        if (row == 0 || conflict == 0) {
            if (!lastRow) {
                callback(board, seAccepted, row, col, 0, 0);
                PlaceRow(board, size, columnCount, row + 1, callback, solutionCount);
                if (StopAsked(callback)) {
                    return;
                }
            } else {
                // The poll comes first so that a stop can still suppress the solution;
                // once accepted, the solution is always reported with it.
                if (StopAsked(callback)) {
                    return;
                }
                callback(board, seAccepted, row, col, 0, 0);
                callback(board, seSolution, row, col, 0, 0);
                ++solutionCount;
            }
        }
        if (conflict != 0) {
            callback(board, seCollision, row, col, (conflict >> 16) - 1, (conflict & 0xFFFF) - 1);
        }
        if (col == columnCount - 1) {
            if (row == 0) {
                callback(board, seNoMoreSolutions, 0, 0, 0, 0);
            } else {
                if (StopAsked(callback)) {
                    return;
                }
                callback(board, seBacktrack, row - 1, 0, 0, 0);
            }
        }
        rowStart[col] = 0;
    }
}

std::int32_t SolveQueens(std::int32_t size, SearchCallback callback) {
    if (size == 0) {
        return 0;
    }
    if (size > MaxQueensBoardSize) {
        throw std::length_error("SolveQueens: board size above MaxQueensBoardSize");
    }
    std::int32_t solutionCount = 0;
    if (size < 0) {
        // A board with no squares: the first poll is the whole search, and nothing
        // would ever read a block, so none is allocated.
        PlaceRow(nullptr, size, size, 0, callback, solutionCount);
        return solutionCount;
    }
    const std::size_t squares = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    // Value-initialised: the search starts on an empty board. The block goes on every
    // path out, also when the callback throws.
    const std::unique_ptr<std::uint8_t[]> board = std::make_unique<std::uint8_t[]>(squares);
    PlaceRow(board.get(), size, size, 0, callback, solutionCount);
    return solutionCount;
}
