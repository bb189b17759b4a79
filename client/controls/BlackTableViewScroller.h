#pragma once

#include <QPainterPath>
#include <QRectF>

class QPainter;

// Draws the track of a dark table's scroller; the knob comes from the platform style, clipped
// to the track.
class BlackTableViewScroller
{
public:
    // The track: the bounds moved by (1, 2), 3 narrower and 4 less high, corners of 6.
    static QRectF trackRect(const QRectF& bounds);
    static QPainterPath trackPath(const QRectF& bounds);
    // Draws the ground and track and leaves the painter clipped to the track.
    static void drawTrack(QPainter& painter, const QRectF& bounds);
};
