// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "OutputFolder.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace Pictures {

// Provides a checked file write and a command-line frame for generators, in which a std::exception
// thrown while creating the folder or by the write callback becomes a message on stderr and exit
// code 1.
void WriteFile(const std::filesystem::path &path, const std::vector<std::uint8_t> &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Closing first flushes the buffer, so this one check covers a failed open, write or flush.
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

int RunWithOutputFolder(int argc, char **argv, const char *program, TWriteOutput write) {
    if (argc != 2) {
        std::cerr << "usage: " << program << " OUTDIR\n";
        return 2;
    }
    try {
        const std::filesystem::path dir(argv[1]);
        std::filesystem::create_directories(dir);
        write(dir);
    } catch (const std::exception &e) {
        std::cerr << program << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace Pictures
