// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// Writes the program's eight pictures into the folder given:
//   varnholt-pictures OUTDIR
// The output is the same on every run and every platform; the pictures in
// resources/pictures/ are this program's output.
#include "../common/OutputFolder.h"
#include "BitmapFile.h"
#include "Drawings.h"

#include <cstdint>
#include <filesystem>

namespace {

using namespace Pictures;

// Fixed seeds: each picture's wood has its own grain.
constexpr std::uint64_t LightSquareSeed = 0x11D1;
constexpr std::uint64_t DarkSquareSeed = 0xDA41;
constexpr std::uint64_t LightQueenSeed = 0x11D2;
constexpr std::uint64_t DarkQueenSeed = 0xDA42;

void WritePictures(const std::filesystem::path &dir) {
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
}

} // namespace

int main(int argc, char **argv) {
    return RunWithOutputFolder(argc, argv, "varnholt-pictures", WritePictures);
}
