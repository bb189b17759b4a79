/*
 * Shadows go through an off-screen mask: drawShadow lets the caller paint a shape into a
 * transparent image, blurs its alpha with blurAlpha, colours the result and draws it at the
 * shadow's offset. fillWithInnerShadow reuses that path with the inverse of the shape, clipped to
 * the shape itself. No state is kept between calls, and the clips set here are undone by save and
 * restore.
 */
#include "PathDrawing.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

void PathDrawing::appendArc(QPainterPath& path, const QPointF& centre, double radius,
                            double startDegrees, double endDegrees)
{
    // Both angles change sign for arcTo: 0 to 90 degrees becomes a sweep of -90, from the right of
    // the circle to its bottom on screen.
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // QPainterPath counts angles counter-clockwise on screen.
    path.arcTo(box, -startDegrees, -(endDegrees - startDegrees));
}

namespace {

// One pass of a running-sum box blur over the alpha channel, along rows or columns.
void boxBlurPass(QImage& image, int box, bool alongRows)
{
    const int w = image.width();
    const int h = image.height();
    const int lines = alongRows ? h : w;
    const int length = alongRows ? w : h;
    const int half = box / 2;
    // The line's alpha is copied first because the pixels are overwritten while the sliding window
    // still needs their old values.
    std::vector<int> alpha(length);
    for (int line = 0; line < lines; ++line) {
        auto pixel = [&](int i) -> QRgb& {
            const int x = alongRows ? i : line;
            const int y = alongRows ? line : i;
            return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
        };
        for (int i = 0; i < length; ++i)
            alpha[i] = qAlpha(pixel(i));
        // The window for index 0 is summed in full; positions beyond the image count as
        // transparent, so the blur fades out at the edges.
        int sum = 0;
        for (int i = -half; i <= half; ++i)
            sum += (i >= 0 && i < length) ? alpha[i] : 0;
        for (int i = 0; i < length; ++i) {
            // Colour is dropped here: what remains is black with the blurred alpha.
            pixel(i) = qRgba(0, 0, 0, std::clamp(sum / box, 0, 255));
            const int leaving = i - half;
            const int entering = i + half + 1;
            sum -= (leaving >= 0 && leaving < length) ? alpha[leaving] : 0;
            sum += (entering < length) ? alpha[entering] : 0;
        }
    }
}

} // namespace

void PathDrawing::blurAlpha(QImage& image, double radius)
{
    if (radius < 1)
        return;
    // boxBlurPass reads scan lines as 32-bit QRgb values, so other formats are converted first.
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three box passes come close to a gaussian of half the radius as its deviation.
    const double sigma = radius / 2;
    // The final | 1 makes the box odd, so that the window of 2 * half + 1 values matches the
    // divisor. Radius 4 gives sqrt(17), rounded to 4, then 5, with half = 2.
    const int box = std::max(1, int(std::round(std::sqrt(4 * sigma * sigma + 1)))) | 1;
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurPass(image, box, true);
        boxBlurPass(image, box, false);
    }
}

void PathDrawing::drawShadow(QPainter& painter, const QRectF& area, const PathShadow& shadow,
                             const std::function<void(QPainter&)>& shape)
{
    const int margin = int(std::ceil(shadow.blurRadius)) + 2;
    const QRect box = area.toAlignedRect().adjusted(-margin, -margin, margin, margin);
    QImage mask(box.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        // The block ends this painter before blurAlpha writes to the image's pixels.
        QPainter maskPainter(&mask);
        maskPainter.setRenderHint(QPainter::Antialiasing);
        maskPainter.translate(-box.topLeft());
        shape(maskPainter);
    }
    blurAlpha(mask, shadow.blurRadius);
    {
        QPainter tint(&mask);
        // SourceIn keeps the mask's alpha and replaces its colour, so the colours used by `shape`
        // do not matter, while its opacity does.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(mask.rect(), shadow.colour);
    }
    painter.drawImage(QPointF(box.topLeft()) + shadow.screenOffset(), mask);
}

void PathDrawing::fillWithInnerShadow(QPainter& painter, const QPainterPath& path,
                                      const PathShadow& shadow)
{
    // The shadow of everything outside the path, seen through the path.
    const QRectF bounds = path.boundingRect();
    // The surrounding frame must be wide enough that its outer edge, once moved and blurred, stays
    // out of the path. Blur 4 with offset (0, -2) gives 8.
    const double reach =
        shadow.blurRadius + std::abs(shadow.offset.x()) + std::abs(shadow.offset.y()) + 2;
    QPainterPath outside;
    outside.addRect(bounds.adjusted(-reach, -reach, reach, reach));
    outside = outside.subtracted(path);
    painter.save();
    painter.setClipPath(path, Qt::IntersectClip);
    drawShadow(painter, outside.boundingRect(), shadow,
               [&](QPainter& maskPainter) { maskPainter.fillPath(outside, Qt::black); });
    painter.restore();
}

void PathDrawing::strokeInside(QPainter& painter, const QPainterPath& path, const QColor& colour,
                               double lineWidth)
{
    painter.save();
    painter.setClipPath(path, Qt::IntersectClip);
    // The clip cuts away the outer half of the stroke, hence the doubled pen: a line of 1 is
    // stroked at 2.
    painter.strokePath(path, QPen(colour, 2 * lineWidth));
    painter.restore();
}
