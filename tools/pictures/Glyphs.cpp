// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "Drawings.h"
#include "Palette16.h"

#include <vector>

namespace Pictures {

std::vector<TRgb> Palette16(bool softGreys) {
    return {
        RgbFromHex(0x000000),
        RgbFromHex(0x800000),
        RgbFromHex(0x008000),
        RgbFromHex(0x808000),
        RgbFromHex(0x000080),
        RgbFromHex(0x800080),
        RgbFromHex(0x008080),
        RgbFromHex(softGreys ? 0x7F7F7F : 0x808080),
        RgbFromHex(softGreys ? 0xBFBFBF : 0xC0C0C0),
        RgbFromHex(0xFF0000),
        RgbFromHex(0x00FF00),
        RgbFromHex(0xFFFF00),
        RgbFromHex(0x0000FF),
        RgbFromHex(0xFF00FF),
        RgbFromHex(0x00FFFF),
        RgbFromHex(0xFFFFFF),
    };
}

namespace {

constexpr int ImageSize = 16;

struct TSpan {
    int Row;
    int First;
    int Last;
};

std::vector<TSpan> SymbolSpans(TGlyphSymbol symbol) {
    std::vector<TSpan> spans;
    for (int row = 5; row <= 9 && symbol != TGlyphSymbol::Play; ++row) {
        if (symbol == TGlyphSymbol::Stop) {
            spans.push_back({row, 5, 9});
        } else {
            spans.push_back({row, 5, 6});
            spans.push_back({row, 8, 9});
        }
    }
    if (symbol == TGlyphSymbol::Play) {
        // Pointing right, its upright side on column 6.
        constexpr int reach[] = {6, 7, 8, 9, 8, 7, 6};
        for (int i = 0; i < 7; ++i) {
            spans.push_back({4 + i, 6, reach[i]});
        }
    }
    return spans;
}

// The frame's black outline, from (1, 1) to (13, 13).
void DrawOutline(TIndexedPicture &glyph, int left, int dx, int dy, std::uint8_t colour) {
    const int x0 = left + 1 + dx;
    const int x1 = left + 13 + dx;
    const int y0 = 1 + dy;
    const int y1 = 13 + dy;
    glyph.FillRect(x0, y0, x1, y0, colour);
    glyph.FillRect(x0, y1, x1, y1, colour);
    glyph.FillRect(x0, y0, x0, y1, colour);
    glyph.FillRect(x1, y0, x1, y1, colour);
}

void DrawSymbol(TIndexedPicture &glyph, const std::vector<TSpan> &spans, int left, int dx, int dy,
                std::uint8_t colour) {
    for (const TSpan &span : spans) {
        glyph.FillRect(left + span.First + dx, span.Row + dy, left + span.Last + dx, span.Row + dy,
                       colour);
    }
}

// The light falls on the frame's inner top and left edges.
void DrawInnerLight(TIndexedPicture &glyph, int left) {
    glyph.FillRect(left + 2, 2, left + 12, 2, White);
    glyph.FillRect(left + 2, 2, left + 2, 12, White);
}

} // namespace

TIndexedPicture MakeGlyph(TGlyphSymbol symbol) {
    TIndexedPicture glyph(2 * ImageSize, ImageSize, 4, Palette16(symbol != TGlyphSymbol::Play));
    // Olive is the transparent colour: the button's face shows through.
    glyph.FillRect(0, 0, 2 * ImageSize - 1, ImageSize - 1, Olive);
    const std::vector<TSpan> spans = SymbolSpans(symbol);

    // Normal image: a raised frame with the symbol in black.
    DrawOutline(glyph, 0, 0, 0, Black);
    DrawInnerLight(glyph, 0);
    glyph.FillRect(3, 12, 12, 12, Grey);
    glyph.FillRect(12, 3, 12, 12, Grey);
    DrawSymbol(glyph, spans, 0, 0, 0, Black);

    // Disabled image: outline and symbol in grey, as if engraved, over white copies shifted one
    // pixel down and to the right.
    constexpr int right = ImageSize;
    DrawOutline(glyph, right, 1, 1, White);
    DrawSymbol(glyph, spans, right, 1, 1, White);
    DrawOutline(glyph, right, 0, 0, Grey);
    DrawInnerLight(glyph, right);
    DrawSymbol(glyph, spans, right, 0, 0, Grey);
    return glyph;
}

} // namespace Pictures
