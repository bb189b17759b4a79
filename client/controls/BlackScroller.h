#pragma once

#include "ScrollerParts.h"

#include <QPolygonF>

class QPainter;

// Draws a whole dark scroller: a grey rounded track, a light rounded knob with a shine, and
// light arrow triangles.
class BlackScroller
{
public:
    static void draw(QPainter& painter, const ScrollerParts& parts);

    // The knob's outline rectangle and its corner radius.
    static QRectF knobRect(const ScrollerParts& parts);
    static double knobRadius(const ScrollerParts& parts);
    static QRectF shineRect(const ScrollerParts& parts);
    // The side of the squares the arrows are drawn in.
    static double arrowSide(const ScrollerParts& parts);
    // The arrow triangle of an arrow rectangle; empty for a missing arrow.
    static QPolygonF arrow(const ScrollerParts& parts, bool increment);

private:
    static void drawTrack(QPainter& painter, const ScrollerParts& parts);
    static void drawKnob(QPainter& painter, const ScrollerParts& parts);
};
