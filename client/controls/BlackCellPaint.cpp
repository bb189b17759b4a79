#include "BlackCellPaint.h"

#include "DarkColors.h"
#include "PathDrawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

void BlackCellPaint::fillBase(QPainter& painter, const QRectF& rect, double radius, bool lighter,
                              bool pressed)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, DarkColors::grey(lighter ? 0.4 : 0.2));
    if (pressed)
        painter.fillPath(path, DarkColors::grey(1, 0.2));
    // The gradient is painted as a plain rectangle, so without the clip it would darken the
    // corners outside the rounded path.
    painter.setClipPath(path, Qt::IntersectClip);
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, DarkColors::grey(0, 0));
    gradient.setColorAt(1, DarkColors::grey(0, 0.4));
    painter.fillRect(rect, gradient);
    painter.restore();
}

void BlackCellPaint::strokeBezel(QPainter& painter, const QRectF& b, double r, double outlineRadius,
                                 bool enabled)
{
    QPainterPath lowerEdge(QPointF(b.right(), b.y() + r + 1));
    PathDrawing::appendArc(lowerEdge, QPointF(b.right() - r, b.bottom() - r + 1), r, 0, 90);
    PathDrawing::appendArc(lowerEdge, QPointF(b.x() + r, b.bottom() - r + 1), r, 90, 180);
    QPainterPath outline;
    outline.addRoundedRect(b, outlineRadius, outlineRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(lowerEdge, QPen(DarkColors::grey(0, 0.7), 1.5));
    painter.strokePath(outline, QPen(DarkColors::grey(1, enabled ? 0.9 : 0.45), 1));
    painter.restore();
}
