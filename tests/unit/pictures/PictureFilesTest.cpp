// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// The stored pictures as files: Windows bitmap and icon headers, and what Qt makes of them
// when it loads them from the program's resources.
#include "PictureTestSupport.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using namespace PictureTest;

// These are the fixed sizes of the BMP file header and of BITMAPINFOHEADER. An icon file has the
// second but not the first, which is why the offsets in the icon tests differ.
constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;

TEST(PictureResources, HoldExactlyTheEightPictures) {
    // Linking the pictures' library is all it takes: no initialisation call is made here.
    QStringList names = QDir(QStringLiteral(":/pictures")).entryList(QDir::Files);
    // QString sorts by code unit, so capitals come before small letters and MAINICON.ico leads.
    // The expected list is written in that order and is not sorted itself.
    names.sort();
    const QStringList expected = {
        "MAINICON.ico",       "btnPause.bmp",         "btnPlay.bmp",          "btnStop.bmp",
        "imgBlackSquare.bmp", "imgQueenOnBlack2.bmp", "imgQueenOnWhite2.bmp", "imgWhiteSquare.bmp",
    };
    EXPECT_EQ(names, expected);
}

// Depth in the file and format after loading are separate fields because they differ: 4-bit files
// are expected as Indexed8 and 24-bit ones as RGB32. PaletteEntries is 0 where the pixels hold
// their colours directly.
struct TBitmapCase {
    const char *File;
    int Width;
    int Height;
    int BitsPerPixel;
    int PaletteEntries;
    QImage::Format LoadedFormat;
};

void PrintTo(const TBitmapCase &c, std::ostream *os) {
    *os << c.File;
}

class BitmapFile : public testing::TestWithParam<TBitmapCase> {};

TEST_P(BitmapFile, IsAnUncompressedBottomUpWindowsBitmap) {
    const TBitmapCase &c = GetParam();
    const QByteArray bytes = ReadPictureBytes(c.File);
    // The header reads below reach no further than byte 49, so these 54 bytes cover them all.
    ASSERT_GE(bytes.size(), FileHeaderSize + InfoHeaderSize);

    // A BMP row is padded to a multiple of four bytes. A width of 32 at 4 bits gives (128 + 31) /
    // 32 = 4 words, so 16 bytes; a width of 40 at 24 bits gives 120.
    const int stride = ((c.Width * c.BitsPerPixel + 31) / 32) * 4;
    // Palette entries take four bytes each. The offset is 14 + 40 + 64 = 118 for the buttons, 1078
    // for the 8-bit squares and 54 for the 24-bit pictures.
    const int pixelOffset = FileHeaderSize + InfoHeaderSize + 4 * c.PaletteEntries;
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(U32At(bytes, 2), static_cast<std::uint32_t>(bytes.size()));
    EXPECT_EQ(U32At(bytes, 10), static_cast<std::uint32_t>(pixelOffset));
    // An exact size leaves no room for trailing bytes: a button file has 118 + 16 * 16 = 374.
    EXPECT_EQ(bytes.size(), pixelOffset + stride * c.Height);

    EXPECT_EQ(U32At(bytes, 14), static_cast<std::uint32_t>(InfoHeaderSize)); // BITMAPINFOHEADER
    // Width and height are signed fields, and a negative height would mean that the top row comes
    // first.
    EXPECT_EQ(S32At(bytes, 18), c.Width);
    EXPECT_EQ(S32At(bytes, 22), c.Height) << "a positive height stores the bottom row first";
    EXPECT_EQ(U16At(bytes, 26), 1u);
    EXPECT_EQ(U16At(bytes, 28), static_cast<std::uint32_t>(c.BitsPerPixel));
    EXPECT_EQ(U32At(bytes, 30), 0u) << "BI_RGB: uncompressed";
    const std::uint32_t coloursUsed = U32At(bytes, 46);
    // A count of zero in the header stands for the full palette of the depth, so 8 bits mean 256
    // entries. Both ways of writing it are accepted here.
    const int paletteEntries = coloursUsed != 0      ? static_cast<int>(coloursUsed)
                               : c.BitsPerPixel <= 8 ? 1 << c.BitsPerPixel
                                                     : 0;
    EXPECT_EQ(paletteEntries, c.PaletteEntries);
}

TEST_P(BitmapFile, LoadsFromTheResourcesAtItsSizeAndDepth) {
    const TBitmapCase &c = GetParam();
    const QImage image = LoadPicture(c.File);
    ASSERT_FALSE(image.isNull()) << c.File;
    EXPECT_EQ(image.size(), QSize(c.Width, c.Height));
    EXPECT_EQ(image.format(), c.LoadedFormat);
    // The 24-bit pictures have no colour table to count.
    if (c.PaletteEntries != 0) {
        EXPECT_EQ(image.colorCount(), c.PaletteEntries);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, BitmapFile,
    testing::Values(TBitmapCase{"imgWhiteSquare.bmp", 40, 40, 8, 256, QImage::Format_Indexed8},
                    TBitmapCase{"imgBlackSquare.bmp", 40, 40, 8, 256, QImage::Format_Indexed8},
                    TBitmapCase{"imgQueenOnWhite2.bmp", 40, 40, 24, 0, QImage::Format_RGB32},
                    TBitmapCase{"imgQueenOnBlack2.bmp", 40, 40, 24, 0, QImage::Format_RGB32},
                    TBitmapCase{"btnStop.bmp", 32, 16, 4, 16, QImage::Format_Indexed8},
                    TBitmapCase{"btnPause.bmp", 32, 16, 4, 16, QImage::Format_Indexed8},
                    TBitmapCase{"btnPlay.bmp", 32, 16, 4, 16, QImage::Format_Indexed8}));

// The offsets add up from the parts of the file: the image starts at 22, its palette at 62, the
// colour bitmap at 126 and the mask at 638, for 766 bytes in all. A row takes 16 bytes at 4 bits
// per pixel and 4 bytes in the one-bit mask.
TEST(IconFile, HoldsOne32By32FourBitBitmapWithAnOpaqueMask) {
    const QByteArray bytes = ReadPictureBytes("MAINICON.ico");
    constexpr int dirSize = 6;
    constexpr int entrySize = 16;
    constexpr int image = dirSize + entrySize;
    constexpr int palette = image + InfoHeaderSize;
    constexpr int xorBitmap = palette + 16 * 4;
    constexpr int andMask = xorBitmap + 32 * 16;
    constexpr int fileSize = andMask + 32 * 4;
    // This has to stop the test, since everything after it reads at fixed offsets.
    ASSERT_EQ(bytes.size(), fileSize);

    // ICONDIR
    EXPECT_EQ(U16At(bytes, 0), 0u);
    EXPECT_EQ(U16At(bytes, 2), 1u) << "an icon, not a cursor";
    EXPECT_EQ(U16At(bytes, 4), 1u) << "one image";
    // ICONDIRENTRY
    EXPECT_EQ(static_cast<std::uint8_t>(bytes.at(6)), 32);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes.at(7)), 32);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes.at(8)), 16) << "colours";
    EXPECT_EQ(U16At(bytes, 12), 4u) << "bits per pixel";
    // The entry's size covers all that follows the directory, 766 - 22 = 744 bytes, and the next
    // field says where it begins.
    EXPECT_EQ(U32At(bytes, 14), static_cast<std::uint32_t>(fileSize - image));
    EXPECT_EQ(U32At(bytes, 18), static_cast<std::uint32_t>(image));
    // BITMAPINFOHEADER: the height counts the XOR bitmap and the AND mask.
    EXPECT_EQ(U32At(bytes, image), static_cast<std::uint32_t>(InfoHeaderSize));
    EXPECT_EQ(S32At(bytes, image + 4), 32);
    // 32 rows of colour and 32 rows of mask give 64, although the picture is 32 pixels high.
    EXPECT_EQ(S32At(bytes, image + 8), 64);
    EXPECT_EQ(U16At(bytes, image + 12), 1u);
    EXPECT_EQ(U16At(bytes, image + 14), 4u);
    EXPECT_EQ(U32At(bytes, image + 16), 0u) << "uncompressed";

    // A set mask bit makes its pixel transparent, so an opaque icon needs every mask byte to be
    // zero.
    for (int i = andMask; i < fileSize; ++i) {
        ASSERT_EQ(bytes.at(i), 0) << "mask byte " << (i - andMask) << " hides pixels";
    }
}

TEST(IconFile, LoadsAsAnOpaque32By32Picture) {
    const QImage icon = LoadPicture("MAINICON.ico");
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(32, 32));
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            // Checks the mask's effect from the other end: Qt turns it into alpha, and each pixel
            // must come out fully opaque.
            ASSERT_EQ(qAlpha(icon.pixel(x, y)), 255) << "pixel " << x << "," << y;
        }
    }
}

// The glyphs and the icon share the Windows 16-colour palette; only the greys differ.
struct TPaletteCase {
    const char *File;
    // The palette follows the info header, at 14 + 40 = 54 in a bitmap and at 6 + 16 + 40 = 62 in
    // the icon.
    int PaletteOffset;
    TColour Grey;
    TColour Silver;
};

void PrintTo(const TPaletteCase &c, std::ostream *os) {
    *os << c.File;
}

class SixteenColourPalette : public testing::TestWithParam<TPaletteCase> {};

TEST_P(SixteenColourPalette, IsTheWindowsPaletteInItsOrder) {
    const TPaletteCase &c = GetParam();
    // The order matters because pixels store indexes into this table. The two greys are entries 7
    // and 8.
    const TColour expected[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                  0x008080, c.Grey,   c.Silver, 0xFF0000, 0x00FF00, 0xFFFF00,
                                  0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    const QByteArray bytes = ReadPictureBytes(c.File);
    // 16 entries of four bytes make the 64 bytes read below.
    ASSERT_GE(bytes.size(), c.PaletteOffset + 64);
    for (int i = 0; i < 16; ++i) {
        // An entry is stored as blue, green, red and a fourth byte that is not compared. The bytes
        // 00 80 80 become 0x808000. Each goes through uint8_t first, because a signed char of 0x80
        // would otherwise spread ones into the higher bits.
        const int at = c.PaletteOffset + 4 * i;
        const TColour colour =
            (static_cast<TColour>(static_cast<std::uint8_t>(bytes.at(at + 2))) << 16) |
            (static_cast<TColour>(static_cast<std::uint8_t>(bytes.at(at + 1))) << 8) |
            static_cast<std::uint8_t>(bytes.at(at));
        EXPECT_EQ(Hex(colour), Hex(expected[i])) << "palette entry " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, SixteenColourPalette,
                         testing::Values(TPaletteCase{"btnStop.bmp", 54, 0x7F7F7F, 0xBFBFBF},
                                         TPaletteCase{"btnPause.bmp", 54, 0x7F7F7F, 0xBFBFBF},
                                         TPaletteCase{"btnPlay.bmp", 54, 0x808080, 0xC0C0C0},
                                         TPaletteCase{"MAINICON.ico", 62, 0x808080, 0xC0C0C0}));

} // namespace
