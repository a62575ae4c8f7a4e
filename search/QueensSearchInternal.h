// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

// The steps of the search behind SolveQueens, visible for the unit tests only.

#include "SearchEvents.h"

#include <cstdint>

// Works row `row` of the board: tries each column in turn and descends into row + 1 for
// every free square. solutionCount belongs to the SolveQueens call that started the
// search, so that nested searches keep their own. Returns with its queen left on the board
// when a poll is answered non-zero; otherwise returns with its row empty again.
void PlaceRow(std::uint8_t *board, std::int32_t size, std::int32_t columnCount, std::int32_t row,
              SearchCallback callback, std::int32_t &solutionCount);

// The queen nearest to (row, col) that attacks it from a row above or from the same row,
// packed as (row + 1) * 65536 + (col + 1); 0 when there is none. Rows below `row` and the
// square itself are never read.
std::int32_t FindConflict(const std::uint8_t *board, std::int32_t size, std::int32_t columnCount,
                          std::int32_t row, std::int32_t col);
