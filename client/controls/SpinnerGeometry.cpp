/*
 * Computes the indicator from a phase between 0 and 1: nextValue advances it, and spokes turns it
 * into lines, with sizes that scale with the rectangle's shorter side.
 */
#include "SpinnerGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

float side(const QRectF& rect)
{
    return std::min(float(rect.width()), float(rect.height()));
}

} // namespace

double SpinnerGeometry::nextValue(double value)
{
    // Eleven steps from 0 reach about 0.978 and the twelfth wraps.
    const double next = value + 0.088888888888888;
    return next >= 1 ? 0 : next;
}

int SpinnerGeometry::leadingPosition(float value)
{
    return int(std::round(value * 12.0f));
}

float SpinnerGeometry::lineWidth(const QRectF& rect)
{
    return 0.08f * side(rect);
}

float SpinnerGeometry::innerRadius(const QRectF& rect)
{
    const float s = side(rect);
    return s >= 32 ? 0.23f * s : 0.27f * s;
}

float SpinnerGeometry::outerRadius(const QRectF& rect)
{
    const float s = side(rect);
    return s >= 32 ? 0.38f * s : 0.48f * s;
}

QPointF SpinnerGeometry::centre(const QRectF& rect)
{
    return QPointF(rect.x() + side(rect) / 2, rect.y() + rect.height() / 2);
}

QList<SpinnerGeometry::Spoke> SpinnerGeometry::spokes(const QRectF& rect, float value, bool flipped)
{
    const float f = flipped ? 1.0f : -1.0f;
    const float step = float(std::numbers::pi / 6);
    const float k = float(leadingPosition(value));
    const QPointF c = centre(rect);
    const float inner = innerRadius(rect);
    const float outer = outerRadius(rect);
    // Nine steps of 30 degrees make 270, which is straight up when y points down; f mirrors the
    // angle for the other orientation.
    float theta = (k + 9) * step * f;
    QList<Spoke> drawn;
    for (int i = 0; i < 12; ++i) {
        // The spokes behind the leader get 0.5, about 0.71, then 0.8 for the rest.
        const float white = i == 0 ? 1.0f : std::min(std::sqrt(float(i)) * 0.5f, 0.8f);
        const QPointF direction(std::cos(theta), std::sin(theta));
        drawn.append({QLineF(c + inner * direction, c + outer * direction), white});
        // Steps back against the direction of turning, so later spokes trail the leader.
        theta -= f * step;
    }
    return drawn;
}
