#pragma once

#include <QLineF>
#include <QList>
#include <QRectF>

// The twelve spokes of the busy indicator, free of widgets.
class SpinnerGeometry
{
public:
    struct Spoke
    {
        QLineF line;
        // Opaque grey: 1 for the leading spoke, then dimmer, down to 0.8.
        float white = 1;
    };

    // The phase after one timer step: it turns by 0.0888... and wraps to 0 at 1.
    static double nextValue(double value);
    // The spoke the leader stands on, 0 to 12 (12 is the place of 0).
    static int leadingPosition(float value);
    static float lineWidth(const QRectF& rect);
    static float innerRadius(const QRectF& rect);
    static float outerRadius(const QRectF& rect);
    // Centred half the height from the top and from the left edge.
    static QPointF centre(const QRectF& rect);
    // The spokes in drawing order, leader first; a flipped rectangle has its y axis pointing
    // down. At phase 0 the leader points straight up on screen either way.
    static QList<Spoke> spokes(const QRectF& rect, float value, bool flipped);
};
