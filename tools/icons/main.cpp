// Writes the program's icon at every size of the desktop's icon theme into the folder given:
//   varnholt-icons OUTDIR
// as varnholt-16.png ... varnholt-256.png. The output is the same on every run and every
// platform; the icons in packaging/icons/ are this program's output.
#include "IconSet.h"
#include "PngFile.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

void WriteFile(const std::filesystem::path &path, const std::vector<std::uint8_t> &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::cerr << "usage: varnholt-icons OUTDIR\n";
        return 2;
    }
    try {
        const std::filesystem::path dir(argv[1]);
        std::filesystem::create_directories(dir);
        for (const int size : Pictures::IconSizes) {
            WriteFile(dir / ("varnholt-" + std::to_string(size) + ".png"),
                      Pictures::EncodePng(Pictures::MakeIconAtSize(size)));
        }
    } catch (const std::exception &e) {
        std::cerr << "varnholt-icons: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
