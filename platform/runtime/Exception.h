// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include <stdexcept>

// The exception that the program and its platform layer raise for user-visible failures.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
