// The PNG writer of the icon generator, read back by Qt's own PNG decoder, which checks every
// chunk's CRC and the zlib stream's Adler-32.
#include "../../../tools/icons/IconSet.h"
#include "../../../tools/icons/PngFile.h"

#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace Pictures;

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

struct TChecksumCase {
    const char *Input;
    std::uint32_t Crc;
    std::uint32_t Adler;
};

class PngChecksum : public testing::TestWithParam<TChecksumCase> {};

// Published check values: "123456789" is the CRC catalogue's check string.
TEST_P(PngChecksum, MatchesTheKnownValue) {
    const auto bytes = Bytes(GetParam().Input);
    EXPECT_EQ(Crc32(bytes), GetParam().Crc);
    EXPECT_EQ(Adler32(bytes), GetParam().Adler);
}

INSTANTIATE_TEST_SUITE_P(Known, PngChecksum,
                         testing::Values(TChecksumCase{"", 0x00000000u, 0x00000001u},
                                         TChecksumCase{"123456789", 0xCBF43926u, 0x091E01DEu},
                                         TChecksumCase{"Wikipedia", 0xADAAC02Eu, 0x11E60398u}));

// Long enough for both of Adler-32's sums to pass its modulus; the values are zlib's.
TEST(PngChecksum, LongRunsMatchZlib) {
    const std::vector<std::uint8_t> ones(5553, 0xFF);
    EXPECT_EQ(Adler32(ones), 0x8E299C8Bu);
    EXPECT_EQ(Crc32(ones), 0x1311970Eu);
}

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

// Odd widths end a 4-bit row in half a byte; more than 65535 bytes of rows need several
// stored blocks.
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
                                         TPictureCase{"SeveralBlocks8Bit", 300, 300, 8},
                                         TPictureCase{"ExactlyOneBlock", 65534, 1, 8},
                                         TPictureCase{"OneByteIntoSecondBlock", 65535, 1, 8}),
                         [](const testing::TestParamInfo<TPictureCase> &param) {
                             return std::string(param.param.Name);
                         });

TEST(PngWriter, WritesTheSameBytesEveryTime) {
    EXPECT_EQ(EncodePng(MakeIconAtSize(48)), EncodePng(MakeIconAtSize(48)));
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
