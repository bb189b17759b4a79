/*
 * Paints a scroller from rectangles worked out by the caller, in the order track, knob, arrows, so
 * later parts lie over earlier ones. The geometry helpers do no painting and derive sizes from the
 * parts passed in; the drawing methods take their shapes from them. An empty knob or arrow
 * rectangle means that part is left out.
 */
#include "BlackScroller.h"

#include "DarkColors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Along x for a scroller narrower than high, along y otherwise.
QLinearGradient alongScroller(const ScrollerParts& parts, const QRectF& rect)
{
    if (parts.bounds.width() < parts.bounds.height())
        return QLinearGradient(rect.topLeft(), rect.topRight());
    return QLinearGradient(rect.topLeft(), rect.bottomLeft());
}

QPainterPath rounded(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

void BlackScroller::draw(QPainter& painter, const ScrollerParts& parts)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    drawTrack(painter, parts);
    if (!parts.knob.isEmpty())
        drawKnob(painter, parts);
    painter.setPen(Qt::NoPen);
    painter.setBrush(DarkColors::grey(0.88));
    for (bool increment : {false, true}) {
        const QPolygonF triangle = arrow(parts, increment);
        if (!triangle.isEmpty())
            painter.drawPolygon(triangle);
    }
    painter.restore();
}

void BlackScroller::drawTrack(QPainter& painter, const ScrollerParts& parts)
{
    painter.save();
    painter.fillRect(parts.bounds, DarkColors::grey(0.2));
    const QPainterPath track = rounded(parts.knobSlot, 8);
    const QPen edge(DarkColors::grey(0.12, 0.8), 1);
    // Stroked before the clip is set, so the outer half of the line survives. The fill below
    // covers the inner half, and the second stroke, now clipped, puts that half back.
    painter.strokePath(track, edge);
    painter.setClipPath(track, Qt::IntersectClip);
    QLinearGradient gradient = alongScroller(parts, parts.knobSlot);
    gradient.setColorAt(0, DarkColors::grey(0.18));
    gradient.setColorAt(1, DarkColors::grey(0.28));
    painter.fillRect(parts.knobSlot, gradient);
    painter.strokePath(track, edge);
    painter.restore();
}

QRectF BlackScroller::knobRect(const ScrollerParts& parts)
{
    return parts.knob.adjusted(1.5, 1.5, -1.5, -1.5);
}

double BlackScroller::knobRadius(const ScrollerParts& parts)
{
    const QRectF k = knobRect(parts);
    // Half the knob's thickness makes its ends semicircles: a 15-wide vertical knob shrinks to 12
    // and gets radius 6.
    return parts.isVertical() ? k.width() / 2 : k.height() / 2;
}

QRectF BlackScroller::shineRect(const ScrollerParts& parts)
{
    const QRectF k = knobRect(parts);
    // The shine lies along the left edge of a vertical knob or the top edge of a horizontal one,
    // at 29% of its thickness: 12 wide gives a strip of 3.48.
    if (parts.isVertical())
        return QRectF(k.x() + 1.5, k.y() + 4.5, 0.29 * k.width(), k.height() - 9);
    return QRectF(k.x() + 4.5, k.y() + 1.5, k.width() - 9, 0.29 * k.height());
}

void BlackScroller::drawKnob(QPainter& painter, const ScrollerParts& parts)
{
    painter.save();
    const QRectF k = knobRect(parts);
    const QPainterPath knob = rounded(k, knobRadius(parts));
    // With this clip just the inner half of the 1.2-wide outline below shows, so the knob keeps to
    // its rectangle.
    painter.setClipPath(knob, Qt::IntersectClip);
    QLinearGradient gradient = alongScroller(parts, k);
    gradient.setColorAt(0.15, DarkColors::grey(0.62));
    gradient.setColorAt(0.75, DarkColors::grey(1));
    painter.fillRect(k, gradient);
    painter.strokePath(knob, QPen(DarkColors::grey(0.32), 1.2));
    const double shineRadius = 0.13 * (parts.isVertical() ? k.width() : k.height());
    painter.fillPath(rounded(shineRect(parts), shineRadius), DarkColors::grey(1, 0.88));
    painter.restore();
}

double BlackScroller::arrowSide(const ScrollerParts& parts)
{
    double side = parts.isVertical() ? parts.bounds.width() : parts.bounds.height();
    for (const QRectF& arrowRect : {parts.decrementArrow, parts.incrementArrow}) {
        // A missing arrow would bring the side down to 0 and is skipped. Taking the smallest side
        // keeps the two triangles equal: a 15 by 15 and a 15 by 12 rectangle both get 12.
        if (!arrowRect.isEmpty())
            side = std::min({side, arrowRect.width(), arrowRect.height()});
    }
    return side;
}

QPolygonF BlackScroller::arrow(const ScrollerParts& parts, bool increment)
{
    const QRectF arrowRect = increment ? parts.incrementArrow : parts.decrementArrow;
    if (arrowRect.isEmpty())
        return {};
    const double s = arrowSide(parts);
    const double x = arrowRect.center().x() - s / 2;
    const double y = arrowRect.center().y() - s / 2;
    // Maps fractions of the centred square to painter coordinates. A vertical increment arrow in a
    // 15-wide square at (0, 100) has its base at y 103.75 and its tip at (7.5, 112).
    const auto at = [&](double fx, double fy) {
        return QPointF(x + fx * s, y + fy * s);
    };
    if (parts.isVertical()) {
        if (increment)
            return QPolygonF({at(0.22, 0.25), at(0.5, 0.8), at(0.78, 0.25)});
        return QPolygonF({at(0.22, 0.75), at(0.5, 0.2), at(0.78, 0.75)});
    }
    if (increment)
        return QPolygonF({at(0.25, 0.22), at(0.8, 0.5), at(0.25, 0.78)});
    return QPolygonF({at(0.75, 0.22), at(0.2, 0.5), at(0.75, 0.78)});
}
