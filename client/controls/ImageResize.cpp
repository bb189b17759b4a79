/*
 * Shrinks images to a limit, encodes them as PNG and draws them into ringed circles. The functions
 * keep no state and leave their input untouched. The circle's inset rectangle comes from one
 * helper, so the frame that roundedImageFrame() reports is the one that roundedImageWithSize()
 * draws into.
 */
#include "ImageResize.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace ImageResize {

namespace {

// The 2-point inset leaves room for the ring's line, half of which lies outside the oval; 24 x 24
// gives 20 x 20 at (2, 2).
QRectF ringRect(const QSizeF& size)
{
    return QRectF(QPointF(0, 0), size).adjusted(2, 2, -2, -2);
}

} // namespace

QImage imageWithMaxSize(const QImage& image, const QSizeF& maximum)
{
    const double w = image.width();
    const double h = image.height();
    if (!(w > 0) || !(h > 0))
        return image;
    if (w <= maximum.width() && h <= maximum.height())
        return image;
    // An image of 100 x 50 with a maximum of 24 x 24 gets the factor 0.24 and becomes 24 x 12.
    const double factor = w > h ? maximum.width() / w : maximum.height() / h;
    const QSize scaled(int(std::lround(w * factor)), int(std::lround(h * factor)));
    // A very thin image can round away: 1000 x 10 with a maximum of 24 x 24 has a height of 0.24,
    // rounded to 0, and the answer is a null image.
    if (scaled.isEmpty())
        return {};
    QImage result(scaled, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(scaled)), image);
    return result;
}

QByteArray pngRepresentation(const QImage& image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QRectF roundedImageFrame(const QSizeF& imageSize, const QSizeF& size)
{
    const QRectF ring = ringRect(size);
    // Also keeps the divisions below from dividing by zero.
    if (imageSize.isEmpty())
        return {};
    // The smaller factor fits both sides: 100 x 50 in a ring of 20 x 20 gives 0.2 and 0.4, and 0.2
    // is used.
    const double factor =
        std::min(ring.width() / imageSize.width(), ring.height() / imageSize.height());
    const QSizeF drawn = imageSize * factor;
    return QRectF(ring.x() + (ring.width() - drawn.width()) / 2,
                  ring.y() + (ring.height() - drawn.height()) / 2, drawn.width(), drawn.height());
}

QImage roundedImageWithSize(const QImage& image, const QSize& size)
{
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    if (size.isEmpty())
        return result;
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF ring = ringRect(QSizeF(size));
    QPainterPath oval;
    oval.addEllipse(ring);
    painter.save();
    painter.setClipPath(oval);
    if (!image.isNull())
        painter.drawImage(roundedImageFrame(QSizeF(image.size()), QSizeF(size)), image);
    // Drops the clip before the ring is drawn, otherwise the outer half of its line would be cut
    // off.
    painter.restore();
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(oval);
    return result;
}

} // namespace ImageResize
