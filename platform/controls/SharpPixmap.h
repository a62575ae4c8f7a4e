// SPDX-FileCopyrightText: 2026 Varnholt developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPixmap>

// Pictures on a screen that Qt scales (QT_SCALE_FACTOR, a 4K laptop at 150 % or 200 %) are
// drawn from copies in device pixels, so that Qt never stretches them itself: it would blur
// them. A copy replicates each pixel at a whole ratio and takes the nearest pixel at a
// fractional one: device pixel x shows picture pixel floor((x + 0.5) / ratio), the point
// sampling of ImageMagick's "-filter point -resize".

// The picture as ratio device pixels a pixel: round(width * ratio) x round(height * ratio)
// device pixels, with that device pixel ratio, so it covers the picture's own logical size.
// At ratio 1 (or a picture already at the ratio) the picture itself. A copy is made once per
// picture and ratio for as long as Qt's pixmap cache keeps it.
QPixmap SharpPixmap(const QPixmap &picture, qreal ratio);
