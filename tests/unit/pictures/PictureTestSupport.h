// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdint>
#include <map>
#include <string>

namespace PictureTest {

// Colours as 0xRRGGBB, so that tables and failure messages read like the colour lists.
using TColour = std::uint32_t;

// The ":/" prefix reads from Qt's compiled-in resources, so the tests don't depend on the working
// directory.
inline QString ResourcePath(const std::string &file) {
    return QStringLiteral(":/pictures/") + QString::fromStdString(file);
}

// A picture that is missing or can't be decoded gives a null image rather than an exception, so
// callers assert on isNull() before they read pixels.
inline QImage LoadPicture(const std::string &file) {
    return QImage(ResourcePath(file));
}

// The undecoded file, for checks on headers that QImage hides. A failed open and an empty file
// both give an empty array.
inline QByteArray ReadPictureBytes(const std::string &file) {
    QFile f(ResourcePath(file));
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return f.readAll();
}

// QImage::pixel() returns 0xAARRGGBB whatever the image's format. The mask drops the alpha byte,
// without which an opaque pixel would never equal a table colour.
inline TColour ColourAt(const QImage &image, int x, int y) {
    return static_cast<TColour>(image.pixel(x, y)) & 0xFFFFFFu;
}

inline int Red(TColour c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
inline int Green(TColour c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
inline int Blue(TColour c) {
    return static_cast<int>(c & 0xFF);
}

// Brightness in thousandths of a level (ITU-R BT.601 weights).
inline int Luma(TColour c) {
    return 299 * Red(c) + 587 * Green(c) + 114 * Blue(c);
}

inline std::map<TColour, int> CountColours(const QImage &image) {
    std::map<TColour, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ++counts[ColourAt(image, x, y)];
        }
    }
    return counts;
}

inline std::string Hex(TColour c) {
    static const char *digits = "0123456789ABCDEF";
    std::string text = "#";
    for (int shift = 20; shift >= 0; shift -= 4) {
        text += digits[(c >> shift) & 0xF];
    }
    return text;
}

// Little-endian fields of the Windows file headers.
inline std::uint32_t U16At(const QByteArray &bytes, int offset) {
    return static_cast<std::uint8_t>(bytes.at(offset)) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes.at(offset + 1))) << 8);
}

// Joins two 16-bit halves, low half first: the bytes 36 04 00 00 give 0x0436, or 1078. All four
// bytes must lie within the array.
inline std::uint32_t U32At(const QByteArray &bytes, int offset) {
    return U16At(bytes, offset) | (U16At(bytes, offset + 2) << 16);
}

// For fields that may be negative: the bytes D8 FF FF FF give -40.
inline std::int32_t S32At(const QByteArray &bytes, int offset) {
    return static_cast<std::int32_t>(U32At(bytes, offset));
}

} // namespace PictureTest
