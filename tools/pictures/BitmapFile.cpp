// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "BitmapFile.h"

#include <cstddef>
#include <stdexcept>

namespace Pictures {

namespace {

// Turns pictures into the bytes of Windows bitmap and icon files, built wholly in memory. The part
// after the leading headers (info header, then a palette for indexed pictures, then rows) is
// assembled first, because the sizes written ahead of it depend on its length. FileWith then puts
// the bitmap file header in front, while EncodeIco writes an icon directory there instead. Indexed
// pictures of both formats share IndexedRows; true-colour rows are written straight from the
// picture.
constexpr std::uint32_t FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40;

class TByteWriter {
public:
    // Keeps only the low eight bits, which lets U16 and U32 pass shifted values without masking.
    // Numbers therefore go out lowest byte first: U16(0x1234) appends 0x34, then 0x12.
    void U8(std::uint32_t value) { FBytes.push_back(static_cast<std::uint8_t>(value)); }
    void U16(std::uint32_t value) {
        U8(value);
        U8(value >> 8);
    }
    void U32(std::uint32_t value) {
        U16(value);
        U16(value >> 16);
    }
    void Append(const std::vector<std::uint8_t> &bytes) {
        FBytes.insert(FBytes.end(), bytes.begin(), bytes.end());
    }
    // Moves the bytes out instead of copying them, so this must be the last call on a writer.
    std::vector<std::uint8_t> Take() { return std::move(FBytes); }

private:
    std::vector<std::uint8_t> FBytes;
};

// Rows of a bitmap are padded to whole 32-bit words.
std::uint32_t RowStride(int width, int bitsPerPixel) {
    // Adding 31 before dividing rounds up to whole words. Five pixels of 24 bits are 120 bits: 151
    // / 32 gives 4 words, so 16 bytes, of which 15 hold pixels.
    return ((static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(bitsPerPixel) + 31) /
            32) *
           4;
}

// The stored height is passed separately from the picture because an icon doubles it. A
// coloursUsed of 0 stands for the full palette at 4 bits and for no palette at 24.
void WriteInfoHeader(TByteWriter &out, int width, int storedHeight, int bitsPerPixel,
                     std::uint32_t imageSize, std::uint32_t coloursUsed) {
    out.U32(InfoHeaderSize);
    out.U32(static_cast<std::uint32_t>(width));
    // Positive height: bottom row first.
    out.U32(static_cast<std::uint32_t>(storedHeight));
    out.U16(1); // planes
    out.U16(static_cast<std::uint32_t>(bitsPerPixel));
    out.U32(0); // BI_RGB, uncompressed
    out.U32(imageSize);
    out.U32(0); // no physical resolution: the pictures are drawn pixel for pixel
    out.U32(0);
    out.U32(coloursUsed);
    out.U32(0); // every colour important
}

std::uint32_t PaletteEntries(const TIndexedPicture &picture) {
    // Gives 16 or 256, the depths TIndexedPicture accepts, however few colours the picture's own
    // palette has.
    return std::uint32_t{1} << picture.GetBitsPerPixel();
}

void WritePalette(TByteWriter &out, const TIndexedPicture &picture) {
    const auto &palette = picture.GetPalette();
    for (std::uint32_t i = 0; i < PaletteEntries(picture); ++i) {
        // A short palette is filled up with black, since the pixel offset in EncodeBmp counts on
        // the full number of entries.
        const TRgb colour = i < palette.size() ? palette[i] : TRgb{};
        out.U8(colour.B);
        out.U8(colour.G);
        out.U8(colour.R);
        out.U8(0);
    }
}

std::vector<std::uint8_t> IndexedRows(const TIndexedPicture &picture) {
    const int bits = picture.GetBitsPerPixel();
    const std::size_t stride = RowStride(picture.GetWidth(), bits);
    const int height = picture.GetHeight();
    // Every row is written in place, bottom row first; the padding at a row's end stays zero.
    std::vector<std::uint8_t> rows(stride * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        // Turns the rows round: with a height of 32, y = 0 lands 31 strides in and y = 31 at the
        // start.
        const auto row = rows.begin() + static_cast<std::ptrdiff_t>(
                                            stride * static_cast<std::size_t>(height - 1 - y));
        for (int x = 0; x < picture.GetWidth(); ++x) {
            const std::uint8_t index = picture.GetPixel(x, y);
            if (bits == 8) {
                row[x] = index;
            } else {
                // The left pixel of a pair sits in the high nibble.
                const int shift = (x % 2 == 0) ? 4 : 0;
                // Two pixels share a byte, so the second is ORed into the zero-filled row: indices
                // 5 and 9 give 0x59. At 4 bits SetPixel keeps each index below 16, so neither
                // nibble spills into the other.
                row[x / 2] |= static_cast<std::uint8_t>(index << shift);
            }
        }
    }
    return rows;
}

// Here info is everything after the file header, pixels included; pixelOffset counts from the
// start of the file.
std::vector<std::uint8_t> FileWith(const std::vector<std::uint8_t> &info,
                                   std::uint32_t pixelOffset) {
    TByteWriter out;
    out.U8('B');
    out.U8('M');
    out.U32(FileHeaderSize + static_cast<std::uint32_t>(info.size()));
    out.U32(0); // reserved
    out.U32(pixelOffset);
    out.Append(info);
    return out.Take();
}

} // namespace

std::vector<std::uint8_t> EncodeBmp(const TIndexedPicture &picture) {
    const std::vector<std::uint8_t> rows = IndexedRows(picture);
    TByteWriter info;
    WriteInfoHeader(info, picture.GetWidth(), picture.GetHeight(), picture.GetBitsPerPixel(),
                    static_cast<std::uint32_t>(rows.size()), PaletteEntries(picture));
    WritePalette(info, picture);
    // The fourth byte of each palette entry counts too: 14 + 40 + 4 * 16 is 118 at 4 bits, and
    // 1078 at 8.
    const std::uint32_t pixelOffset = FileHeaderSize + InfoHeaderSize + 4 * PaletteEntries(picture);
    info.Append(rows);
    return FileWith(info.Take(), pixelOffset);
}

std::vector<std::uint8_t> EncodeBmp(const TRgbPicture &picture) {
    const std::uint32_t stride = RowStride(picture.GetWidth(), 24);
    TByteWriter rows;
    for (int y = picture.GetHeight() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.GetWidth(); ++x) {
            const TRgb colour = picture.GetPixel(x, y);
            rows.U8(colour.B);
            rows.U8(colour.G);
            rows.U8(colour.R);
        }
        // Padding starts after the bytes already used: at width 5 that is 15 against a stride of
        // 16, so one zero follows.
        for (std::uint32_t pad = static_cast<std::uint32_t>(picture.GetWidth()) * 3; pad < stride;
             ++pad) {
            rows.U8(0);
        }
    }
    const std::vector<std::uint8_t> pixels = rows.Take();
    TByteWriter info;
    WriteInfoHeader(info, picture.GetWidth(), picture.GetHeight(), 24,
                    static_cast<std::uint32_t>(pixels.size()), 0);
    info.Append(pixels);
    return FileWith(info.Take(), FileHeaderSize + InfoHeaderSize);
}

std::vector<std::uint8_t> EncodeIco(const TIndexedPicture &picture) {
    // The directory entry stores width and height in one byte each, and the depth and colour count
    // below are fixed for 4 bits.
    if (picture.GetBitsPerPixel() != 4 || picture.GetWidth() > 255 || picture.GetHeight() > 255) {
        throw std::invalid_argument("icons here hold one small 4-bit picture");
    }
    const std::vector<std::uint8_t> xorRows = IndexedRows(picture);
    // The mask has one bit a pixel, with rows padded like any others: a 32 x 32 icon needs 4 * 32
    // = 128 bytes.
    const std::uint32_t maskSize =
        RowStride(picture.GetWidth(), 1) * static_cast<std::uint32_t>(picture.GetHeight());

    TByteWriter image;
    // An icon's bitmap counts the XOR picture and the AND mask in its height.
    WriteInfoHeader(image, picture.GetWidth(), 2 * picture.GetHeight(), 4,
                    static_cast<std::uint32_t>(xorRows.size()) + maskSize, 0);
    WritePalette(image, picture);
    image.Append(xorRows);
    image.Append(std::vector<std::uint8_t>(maskSize, 0));
    const std::vector<std::uint8_t> imageBytes = image.Take();

    constexpr std::uint32_t dirSize = 6;
    constexpr std::uint32_t entrySize = 16;
    TByteWriter out;
    out.U16(0); // reserved
    out.U16(1); // icon, not cursor
    out.U16(1); // one image
    out.U8(static_cast<std::uint32_t>(picture.GetWidth()));
    out.U8(static_cast<std::uint32_t>(picture.GetHeight()));
    out.U8(16); // colours
    out.U8(0);  // reserved
    out.U16(1); // planes
    out.U16(4); // bits per pixel
    out.U32(static_cast<std::uint32_t>(imageBytes.size()));
    // The image follows the directory and its single entry directly, at byte 22.
    out.U32(dirSize + entrySize);
    out.Append(imageBytes);
    return out.Take();
}

} // namespace Pictures
