/*
 * Cuts an image into up to nine parts and draws each into its own part of a target rectangle. The
 * list of parts is computed first, with both rectangles enlarged by the scale; the parts are then
 * drawn one by one under a painter shrunk by the same factor. Corners keep their size, edges
 * stretch in one direction and the centre in both.
 */
#include "NinePartImage.h"

#include <QPainter>

namespace NinePartImage {

QList<Slice> slices(QSizeF imageSize, const QRectF& target, const Caps& caps, double scale)
{
    const double iw = imageSize.width();
    const double ih = imageSize.height();
    // The scale counts image pixels per target unit: at scale 2 a cap of 5 covers 10 pixels.
    const double b = caps.bottom * scale;
    const double l = caps.left * scale;
    const double t = caps.top * scale;
    const double r = caps.right * scale;
    const double x = target.x() * scale;
    const double y = target.y() * scale;
    const double w = target.width() * scale;
    const double h = target.height() * scale;
    // Rows grow downwards: the top cap is the first row of pixels, the bottom cap the last.
    const QList<Slice> all = {
        {{l, t, iw - l - r, ih - b - t}, {x + l, y + t, w - l - r, h - b - t}},
        {{0, ih - b, l, b}, {x, y + h - b, l, b}},
        {{0, t, l, ih - b - t}, {x, y + t, l, h - b - t}},
        {{0, 0, l, t}, {x, y, l, t}},
        {{l, 0, iw - l - r, t}, {x + l, y, w - l - r, t}},
        {{iw - r, 0, r, t}, {x + w - r, y, r, t}},
        {{iw - r, t, r, ih - b - t}, {x + w - r, y + t, r, h - b - t}},
        {{iw - r, ih - b, r, b}, {x + w - r, y + h - b, r, b}},
        {{l, ih - b, iw - l - r, b}, {x + l, y + h - b, w - l - r, b}},
    };
    const QRectF image(0, 0, iw, ih);
    QList<Slice> kept;
    for (const Slice& slice : all) {
        // An image 10 pixels wide with left and right caps of 5 has a middle of 10 - 5 - 5 = 0, so
        // its middle column is dropped here.
        if (slice.source.width() > 0 && slice.source.height() > 0 && slice.target.width() > 0 &&
            slice.target.height() > 0 && image.contains(slice.source))
            kept.append(slice);
    }
    return kept;
}

} // namespace NinePartImage

void drawImagePart(QPainter& painter, const QImage& image, const QRectF& target,
                   const QRectF& source)
{
    // The painter reads a source without area as "to the image's edge": never hand it one.
    if (target.width() <= 0 || target.height() <= 0 || source.width() <= 0 || source.height() <= 0)
        return;
    painter.drawImage(target, image, source);
}

void drawNinePartImage(QPainter& painter, const QImage& image, const QRectF& target,
                       const NinePartImage::Caps& caps, double scale)
{
    if (image.isNull() || scale <= 0)
        return;
    painter.save();
    // Undoes the factor in the slice targets: at scale 2 a target 100 wide is computed as 200 and
    // drawn at half size.
    painter.scale(1 / scale, 1 / scale);
    for (const NinePartImage::Slice& slice :
         NinePartImage::slices(QSizeF(image.size()), target, caps, scale))
        drawImagePart(painter, image, slice.target, slice.source);
    painter.restore();
}
