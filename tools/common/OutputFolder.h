// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Pictures {

// Writes the bytes as the whole file, replacing what was there; throws std::runtime_error
// naming the path when the file cannot be written.
void WriteFile(const std::filesystem::path &path, const std::vector<std::uint8_t> &bytes);

// What a generator writes into its output folder, which exists by then.
using TWriteOutput = void (*)(const std::filesystem::path &dir);

// The command line shared by the generators: `program OUTDIR`. Creates OUTDIR with its parents
// and hands it to write. Returns the exit code: 0 on success, 2 with a usage line when the
// arguments are wrong, 1 with the reason (prefixed by the program's name) when creating or
// writing fails.
int RunWithOutputFolder(int argc, char **argv, const char *program, TWriteOutput write);

} // namespace Pictures
