/*
 * Both drawing functions build their outline with addRoundedRectToPath and take the colour from
 * the painter's current brush or pen.
 */
#include "RoundedRectDrawing.h"

#include <QPainter>

QPainterPath RoundedRectDrawing::addRoundedRectToPath(const QRectF& rect, double radius)
{
    QPainterPath path;
    if (radius <= 0) {
        path.addRect(rect);
        return path;
    }
    const double d = 2 * radius;
    path.moveTo(rect.left(), rect.center().y());
    // arcTo first joins the current point to the arc's start, which produces the straight edges.
    // The corners therefore have to follow in order: bottom left, bottom right, top right, top
    // left.
    path.arcTo(QRectF(rect.left(), rect.bottom() - d, d, d), 180, 90);
    path.arcTo(QRectF(rect.right() - d, rect.bottom() - d, d, d), 270, 90);
    path.arcTo(QRectF(rect.right() - d, rect.top(), d, d), 0, 90);
    path.arcTo(QRectF(rect.left(), rect.top(), d, d), 90, 90);
    path.closeSubpath();
    return path;
}

void RoundedRectDrawing::fillRoundedRect(QPainter& painter, const QRectF& rect, double radius)
{
    painter.fillPath(addRoundedRectToPath(rect, radius), painter.brush());
}

void RoundedRectDrawing::strokeRoundedRect(QPainter& painter, const QRectF& rect, double radius,
                                           double lineWidth)
{
    // Works on a copy, leaving the painter's own pen unchanged.
    QPen pen = painter.pen();
    pen.setWidthF(lineWidth);
    painter.strokePath(addRoundedRectToPath(rect, radius), pen);
}
