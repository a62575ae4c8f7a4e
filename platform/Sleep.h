#pragma once

#include <cstdint>

// Suspends the GUI thread for `milliseconds`.
void Sleep(std::uint32_t milliseconds);
