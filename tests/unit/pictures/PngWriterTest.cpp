// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

// The PNG writer of the icon generator, read back by Qt's own PNG decoder, which checks every
// chunk's CRC and the zlib stream's Adler-32.
#include "icons/IconSet.h"
#include "icons/PngFile.h"

#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Pictures;

std::vector<TRgb> TestPalette(std::size_t entries) {
    std::vector<TRgb> palette;
    for (std::size_t i = 0; i < entries; ++i) {
        const auto v = static_cast<std::uint8_t>(i * 255 / (entries - 1));
        palette.push_back({v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(i)});
    }
    return palette;
}

struct TPictureCase {
    const char *Name;
    int Width;
    int Height;
    int Bits;
};

class PngRoundTrip : public testing::TestWithParam<TPictureCase> {};

// Odd widths end a 4-bit row in half a byte; the largest picture's rows are more than deflate's
// 32 KiB window.
TEST_P(PngRoundTrip, DecodesToTheSamePixels) {
    const TPictureCase &c = GetParam();
    const std::size_t entries = std::size_t{1} << c.Bits;
    TIndexedPicture picture(c.Width, c.Height, c.Bits, TestPalette(entries));
    for (int y = 0; y < c.Height; ++y) {
        for (int x = 0; x < c.Width; ++x) {
            picture.SetPixel(x, y, static_cast<std::uint8_t>((x * 7 + y * 13) % entries));
        }
    }
    const std::vector<std::uint8_t> png = EncodePng(picture);
    const QImage image = QImage::fromData(
        QByteArray(reinterpret_cast<const char *>(png.data()), static_cast<int>(png.size())),
        "PNG");
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.width(), c.Width);
    ASSERT_EQ(image.height(), c.Height);
    for (int y = 0; y < c.Height; ++y) {
        for (int x = 0; x < c.Width; ++x) {
            const TRgb expected = picture.GetPalette()[picture.GetPixel(x, y)];
            const QRgb actual = image.pixel(x, y);
            ASSERT_EQ(qAlpha(actual), 255);
            ASSERT_EQ(qRed(actual), expected.R) << "at (" << x << ", " << y << ")";
            ASSERT_EQ(qGreen(actual), expected.G) << "at (" << x << ", " << y << ")";
            ASSERT_EQ(qBlue(actual), expected.B) << "at (" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PngRoundTrip,
                         testing::Values(TPictureCase{"OnePixel", 1, 1, 4},
                                         TPictureCase{"OddWidth4Bit", 7, 3, 4},
                                         TPictureCase{"Wide8Bit", 300, 2, 8},
                                         TPictureCase{"Large8Bit", 300, 300, 8}),
                         [](const testing::TestParamInfo<TPictureCase> &param) {
                             return std::string(param.param.Name);
                         });

TEST(PngWriter, WritesTheSameBytesEveryTime) {
    EXPECT_EQ(EncodePng(MakeIconAtSize(48)), EncodePng(MakeIconAtSize(48)));
}

// The chunk types in file order. A time stamp or any text would make the files differ from
// run to run.
std::vector<std::string> ChunkTypes(const std::vector<std::uint8_t> &png) {
    std::vector<std::string> types;
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        const std::size_t length = (std::size_t{png[at]} << 24) | (std::size_t{png[at + 1]} << 16) |
                                   (std::size_t{png[at + 2]} << 8) | std::size_t{png[at + 3]};
        types.emplace_back(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size()) << "the last chunk does not end the file";
    return types;
}

TEST(PngWriter, WritesOnlyTheHeaderPaletteOneImageChunkAndTheEnd) {
    EXPECT_EQ(ChunkTypes(EncodePng(MakeIconAtSize(256))),
              (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
}

// One colour over 256 x 256 pixels is 65,792 bytes of rows; deflated, a few hundred.
TEST(PngWriter, CompressesTheImageData) {
    const TIndexedPicture plain(256, 256, 8, TestPalette(256));
    EXPECT_LT(EncodePng(plain).size(), 1024u);
}

class IconSizeRefused : public testing::TestWithParam<int> {};

// Only sizes that a drawing divides exactly, so no icon is ever scaled by a fraction.
TEST_P(IconSizeRefused, Throws) {
    EXPECT_THROW(MakeIconAtSize(GetParam()), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconSizeRefused, testing::Values(-32, 0, 8, 40, 56, 100),
                         [](const testing::TestParamInfo<int> &param) {
                             return param.param < 0 ? "Minus" + std::to_string(-param.param)
                                                    : std::to_string(param.param);
                         });

} // namespace
