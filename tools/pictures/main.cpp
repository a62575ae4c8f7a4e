// Writes the program's eight pictures into the folder given:
//   varnholt-pictures OUTDIR
// The output is the same on every run and every platform; the pictures in
// resources/pictures/ are this program's output.
#include "BitmapFile.h"
#include "Drawings.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace Pictures;

// Fixed seeds: each picture's wood has its own grain.
constexpr std::uint64_t LightSquareSeed = 0x11D1;
constexpr std::uint64_t DarkSquareSeed = 0xDA41;
constexpr std::uint64_t LightQueenSeed = 0x11D2;
constexpr std::uint64_t DarkQueenSeed = 0xDA42;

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
        std::cerr << "usage: varnholt-pictures OUTDIR\n";
        return 2;
    }
    try {
        const std::filesystem::path dir(argv[1]);
        std::filesystem::create_directories(dir);
        WriteFile(dir / "imgWhiteSquare.bmp",
                  EncodeBmp(MakeEmptySquare(TWoodKind::Light, LightSquareSeed)));
        WriteFile(dir / "imgBlackSquare.bmp",
                  EncodeBmp(MakeEmptySquare(TWoodKind::Dark, DarkSquareSeed)));
        WriteFile(dir / "imgQueenOnWhite2.bmp",
                  EncodeBmp(MakeQueenSquare(TWoodKind::Light, LightQueenSeed)));
        WriteFile(dir / "imgQueenOnBlack2.bmp",
                  EncodeBmp(MakeQueenSquare(TWoodKind::Dark, DarkQueenSeed)));
        WriteFile(dir / "btnStop.bmp", EncodeBmp(MakeGlyph(TGlyphSymbol::Stop)));
        WriteFile(dir / "btnPause.bmp", EncodeBmp(MakeGlyph(TGlyphSymbol::Pause)));
        WriteFile(dir / "btnPlay.bmp", EncodeBmp(MakeGlyph(TGlyphSymbol::Play)));
        WriteFile(dir / "MAINICON.ico", EncodeIco(MakeIcon()));
    } catch (const std::exception &e) {
        std::cerr << "varnholt-pictures: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
