#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>

// The image operations every view uses on member avatars: shrink, encode, round.
namespace ImageResize {

// A copy scaled down, keeping proportions, when the image exceeds the maximum; else the image
// itself (the same data, cacheKey() unchanged). The factor comes from the longer side (the
// height for a square), so with a maximum that is not square the shorter side can exceed its
// limit. A null image or one without area comes back as it is.
QImage imageWithMaxSize(const QImage& image, const QSizeF& maximum);

// The image as PNG bytes; empty for a null image.
QByteArray pngRepresentation(const QImage& image);

// An image of exactly `size`: the whole image fitted into the circle inset 2 points from the
// edges, with a thin dark ring; transparent outside the circle.
QImage roundedImageWithSize(const QImage& image, const QSize& size);
// Where roundedImageWithSize draws an image of `imageSize` (for a 100 x 50 image at 24 x 24:
// 20 x 10 at 2, 7).
QRectF roundedImageFrame(const QSizeF& imageSize, const QSizeF& size);

} // namespace ImageResize
