#pragma once

#include <QImage>
#include <QList>
#include <QRectF>

class QPainter;

// Stretchable images: the edges of the given cap sizes keep their size, the middle stretches.
namespace NinePartImage {

// Cap sizes in the order bottom, left, top, right.
struct Caps
{
    double bottom = 0;
    double left = 0;
    double top = 0;
    double right = 0;
};

struct Slice
{
    QRectF source; // in the image's pixels
    QRectF target;
    bool operator==(const Slice&) const = default;
};

// The nine parts (centre, then the corners and edges around it from the lower left on), each
// image rectangle with its place in the target. A part without area in the image or in the
// target (an image no wider than its caps, a cell narrower than them), or reaching outside the
// image, is left out.
QList<Slice> slices(QSizeF imageSize, const QRectF& target, const Caps& caps, double scale = 1);

} // namespace NinePartImage

// Draws the image stretched into the rectangle with its caps kept; leaves the painter's state
// as it found it.
void drawNinePartImage(QPainter& painter, const QImage& image, const QRectF& target,
                       const NinePartImage::Caps& caps, double scale = 1);
// Draws the source rectangle of the image stretched into the target; nothing when either has
// no area.
void drawImagePart(QPainter& painter, const QImage& image, const QRectF& target,
                   const QRectF& source);
