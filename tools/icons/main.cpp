// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// Writes the program's icon at every size of the desktop's icon theme into the folder given:
//   varnholt-icons OUTDIR
// as varnholt-16.png ... varnholt-256.png. The output is the same on every run and every
// platform; the icons in packaging/icons/ are this program's output.
#include "../common/OutputFolder.h"
#include "IconSet.h"
#include "PngFile.h"

#include <filesystem>
#include <string>

namespace {

void WriteIcons(const std::filesystem::path &dir) {
    for (const int size : Pictures::IconSizes) {
        Pictures::WriteFile(dir / ("varnholt-" + std::to_string(size) + ".png"),
                            Pictures::EncodePng(Pictures::MakeIconAtSize(size)));
    }
}

} // namespace

int main(int argc, char **argv) {
    return Pictures::RunWithOutputFolder(argc, argv, "varnholt-icons", WriteIcons);
}
