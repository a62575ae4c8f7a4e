// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#include "SharpPixmap.h"

#include <QImage>
#include <QPixmapCache>
#include <QString>

#include <algorithm>
#include <cmath>

// Resamples a picture by nearest pixel into a copy scaled by the requested ratio over the
// picture's own, and shares the copy through QPixmapCache. A null picture, or a ratio of zero or
// less, comes back unchanged.
QPixmap SharpPixmap(const QPixmap &picture, qreal ratio) {
    if (picture.isNull() || ratio <= 0 || ratio == picture.devicePixelRatio()) {
        return picture;
    }
    // 17 significant digits tell any two doubles apart, so close ratios never share a copy.
    const QString key =
        QStringLiteral("sharp:%1@%2").arg(picture.cacheKey()).arg(ratio, 0, 'g', 17);
    QPixmap sharp;
    if (QPixmapCache::find(key, &sharp)) {
        return sharp;
    }
    const QImage source = picture.toImage().convertToFormat(
        picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const qreal scale = ratio / picture.devicePixelRatio();
    const int width = std::max(1, static_cast<int>(std::lround(source.width() * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(source.height() * scale)));
    QImage copy(width, height, source.format());
    for (int y = 0; y < height; ++y) {
        // A height of 3 at scale 1.5 gives 5 rows (4.5 rounded up); row 4 samples 4.5 / 1.5 = 3,
        // past the last row, and is clamped to 2.
        const int sourceY = std::min(source.height() - 1, static_cast<int>((y + 0.5) / scale));
        const auto *from = reinterpret_cast<const QRgb *>(source.constScanLine(sourceY));
        auto *to = reinterpret_cast<QRgb *>(copy.scanLine(y));
        for (int x = 0; x < width; ++x) {
            to[x] = from[std::min(source.width() - 1, static_cast<int>((x + 0.5) / scale))];
        }
    }
    sharp = QPixmap::fromImage(copy);
    sharp.setDevicePixelRatio(ratio);
    QPixmapCache::insert(key, sharp);
    return sharp;
}
