// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

// What the search reports to its callback at each step. The values are part of the
// callback protocol and must not change.
constexpr std::uint32_t seCollision = 0;
constexpr std::uint32_t seAccepted = 1;
constexpr std::uint32_t seBacktrack = 2;
constexpr std::uint32_t seSolution = 3;
constexpr std::uint32_t seNoMoreSolutions = 4;
constexpr std::uint32_t seQueryStop = 5;

// board: the N x N snapshot (row-major, 1 = queen), lent for the length of the call;
// null with seQueryStop. The reply is read only as the answer to seQueryStop:
// non-zero stops the search.
using SearchCallback = std::int32_t (*)(const std::uint8_t *board, std::uint32_t event,
                                        std::int32_t row, std::int32_t col, std::int32_t otherRow,
                                        std::int32_t otherCol);
