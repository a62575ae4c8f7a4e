// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include "SearchEvents.h"

#include <array>
#include <cstdint>

// Calls counted by CountCall since it was last reset.
extern std::uint64_t CountedCalls;
// Calls per event code counted by CountEventCall.
extern std::array<std::uint64_t, 6> CountedEvents;

// The cheapest useful callback: counts and never stops the search.
std::int32_t CountCall(const std::uint8_t *board, std::uint32_t event, std::int32_t row,
                       std::int32_t col, std::int32_t otherRow, std::int32_t otherCol);
// Counts per event code, for the totals check of the complete size-16 search.
std::int32_t CountEventCall(const std::uint8_t *board, std::uint32_t event, std::int32_t row,
                            std::int32_t col, std::int32_t otherRow, std::int32_t otherCol);
