/*
 * Paints the scroller's square ground, then a rounded track with a gradient across its shorter
 * side. The clip stays on the painter, so a caller that draws elsewhere afterwards has to save and
 * restore around drawTrack().
 */
#include "BlackTableViewScroller.h"

#include "DarkColors.h"

#include <QLinearGradient>
#include <QPainter>

QRectF BlackTableViewScroller::trackRect(const QRectF& bounds)
{
    return QRectF(bounds.x() + 1, bounds.y() + 2, bounds.width() - 3, bounds.height() - 4);
}

QPainterPath BlackTableViewScroller::trackPath(const QRectF& bounds)
{
    QPainterPath path;
    path.addRoundedRect(trackRect(bounds), 6, 6);
    return path;
}

void BlackTableViewScroller::drawTrack(QPainter& painter, const QRectF& bounds)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(bounds, DarkColors::grey(0.2));
    const QPainterPath track = trackPath(bounds);
    const QPen edge(DarkColors::grey(0.12, 0.8), 1);
    // Before the clip is set the line keeps its outer half too. The gradient then covers the inner
    // half, which the second stroke puts back.
    painter.strokePath(track, edge);
    painter.setClipPath(track, Qt::IntersectClip);
    const QRectF rect = trackRect(bounds);
    // Bounds of 15 x 200 shade from left to right; wide or square bounds shade from top to bottom.
    QLinearGradient gradient = bounds.width() < bounds.height()
                                   ? QLinearGradient(rect.topLeft(), rect.topRight())
                                   : QLinearGradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, DarkColors::grey(0.18));
    gradient.setColorAt(1, DarkColors::grey(0.28));
    painter.fillRect(rect, gradient);
    painter.strokePath(track, edge);
}
