#include "PngFile.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

namespace Pictures {

namespace {

constexpr std::uint8_t ColourTypePalette = 3;
// The longest stored deflate block.
constexpr std::size_t StoredBlockMax = 65535;

std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < table.size(); ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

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
    PutU32(out, Crc32(std::span(out).subspan(typeStart)));
}

// Each row starts with its filter type; 0 (none) keeps the rows as they are.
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

std::vector<std::uint8_t> StoredZlibStream(const std::vector<std::uint8_t> &data) {
    std::vector<std::uint8_t> out;
    // Deflate with a 32 KiB window, no preset dictionary; 0x7801 is a multiple of 31.
    out.push_back(0x78);
    out.push_back(0x01);
    std::size_t offset = 0;
    do {
        const std::size_t length = std::min(StoredBlockMax, data.size() - offset);
        const bool last = offset + length == data.size();
        out.push_back(last ? 1 : 0); // BFINAL, and BTYPE 00: stored
        const auto len = static_cast<std::uint16_t>(length);
        const auto nlen = static_cast<std::uint16_t>(~len);
        // The stored block's lengths are the one little-endian field in the file.
        out.push_back(static_cast<std::uint8_t>(len));
        out.push_back(static_cast<std::uint8_t>(len >> 8));
        out.push_back(static_cast<std::uint8_t>(nlen));
        out.push_back(static_cast<std::uint8_t>(nlen >> 8));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(offset),
                   data.begin() + static_cast<std::ptrdiff_t>(offset + length));
        offset += length;
    } while (offset < data.size());
    PutU32(out, Adler32(data));
    return out;
}

} // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    static const std::array<std::uint32_t, 256> table = MakeCrcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const std::uint8_t byte : bytes) {
        c = table[(c ^ byte) & 0xFFu] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(std::span<const std::uint8_t> bytes) {
    constexpr std::uint32_t modulus = 65521;
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : bytes) {
        a = (a + byte) % modulus;
        b = (b + a) % modulus;
    }
    return (b << 16) | a;
}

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
    PutChunk(out, "IDAT", StoredZlibStream(FilteredRows(picture)));
    PutChunk(out, "IEND", {});
    return out;
}

} // namespace Pictures
