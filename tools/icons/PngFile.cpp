// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "PngFile.h"

#include <zlib.h>

#include <stdexcept>
#include <string_view>

namespace Pictures {

namespace {

constexpr std::uint8_t ColourTypePalette = 3;

// The strongest compression, with zlib's default window and memory: fixed, so that the output
// never depends on zlib's own defaults.
constexpr int DeflateLevel = 9;
constexpr int DeflateWindowBits = 15;
constexpr int DeflateMemLevel = 8;

// PNG's numbers are big-endian.
void PutU32(std::vector<std::uint8_t> &out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void PutChunk(std::vector<std::uint8_t> &out, std::string_view type,
              const std::vector<std::uint8_t> &data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The chunk's CRC covers its type and its data, not its length.
    // zlib hands the 32-bit CRC back in a wider uLong.
    const auto crc = static_cast<std::uint32_t>(
        crc32(0L, out.data() + typeStart, static_cast<uInt>(out.size() - typeStart)));
    PutU32(out, crc);
}

// Each row starts with its filter type; 0 (none) keeps the rows as they are, which suits
// palette indices best.
std::vector<std::uint8_t> FilteredRows(const TIndexedPicture &picture) {
    const int bits = picture.GetBitsPerPixel();
    const std::size_t rowBytes =
        (static_cast<std::size_t>(picture.GetWidth()) * static_cast<std::size_t>(bits) + 7) / 8;
    std::vector<std::uint8_t> rows;
    rows.reserve((rowBytes + 1) * static_cast<std::size_t>(picture.GetHeight()));
    for (int y = 0; y < picture.GetHeight(); ++y) {
        rows.push_back(0);
        const std::size_t rowStart = rows.size();
        rows.resize(rowStart + rowBytes, 0);
        for (int x = 0; x < picture.GetWidth(); ++x) {
            const std::uint8_t index = picture.GetPixel(x, y);
            if (bits == 8) {
                rows[rowStart + static_cast<std::size_t>(x)] = index;
            } else {
                // The left pixel of a pair sits in the high nibble.
                const int shift = (x % 2 == 0) ? 4 : 0;
                rows[rowStart + static_cast<std::size_t>(x / 2)] |=
                    static_cast<std::uint8_t>(index << shift);
            }
        }
    }
    return rows;
}

// A zlib stream (header, deflate data, Adler-32) of the whole data, made in one call.
std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t> &data) {
    z_stream stream{};
    if (deflateInit2(&stream, DeflateLevel, Z_DEFLATED, DeflateWindowBits, DeflateMemLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("zlib cannot start deflating");
    }
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())));
    // zlib's input pointer is not const, but deflate only reads through it.
    stream.next_in = const_cast<Bytef *>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const uLong written = stream.total_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        throw std::runtime_error("zlib cannot deflate the image data");
    }
    out.resize(written);
    return out;
}

} // namespace

std::vector<std::uint8_t> EncodePng(const TIndexedPicture &picture) {
    const auto &palette = picture.GetPalette();
    if (picture.GetWidth() <= 0 || picture.GetHeight() <= 0) {
        throw std::invalid_argument("a PNG has at least one pixel");
    }

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(picture.GetWidth()));
    PutU32(header, static_cast<std::uint32_t>(picture.GetHeight()));
    header.push_back(static_cast<std::uint8_t>(picture.GetBitsPerPixel()));
    header.push_back(ColourTypePalette);
    header.push_back(0); // deflate
    header.push_back(0); // adaptive filtering, here always filter 0
    header.push_back(0); // not interlaced
    PutChunk(out, "IHDR", header);

    std::vector<std::uint8_t> entries;
    for (const TRgb &colour : palette) {
        entries.push_back(colour.R);
        entries.push_back(colour.G);
        entries.push_back(colour.B);
    }
    PutChunk(out, "PLTE", entries);
    PutChunk(out, "IDAT", Deflate(FilteredRows(picture)));
    PutChunk(out, "IEND", {});
    return out;
}

} // namespace Pictures
