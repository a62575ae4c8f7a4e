// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include "SearchEvents.h"

#include <cstdint>

// The largest board whose squares FindConflict can pack into 32 bits: (row + 1) must fit
// the upper 15 value bits of a signed 32-bit integer.
constexpr std::int32_t MaxQueensBoardSize = 32767;

// Runs the complete backtracking search on a size x size board, reporting every step
// through callback, and returns the number of solutions reported with seSolution (those
// found before a stop, if the callback stops it). Size 0 returns 0 without calling the
// callback; a negative size polls once and returns 0. Throws std::length_error for a size
// above MaxQueensBoardSize and std::bad_alloc when the board cannot be allocated, in both
// cases before the first call of the callback. Exceptions thrown by the callback pass
// through unchanged. Re-entrant: a search started from inside the callback is independent.
std::int32_t SolveQueens(std::int32_t size, SearchCallback callback);
