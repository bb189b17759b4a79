#pragma once

#include <QRectF>

// Where a scroller's parts stand in its own coordinates; an empty rectangle is a part it lacks.
struct ScrollerParts
{
    QRectF bounds;
    QRectF knobSlot;
    QRectF knob;
    QRectF decrementArrow;
    QRectF incrementArrow;

    bool isVertical() const { return bounds.height() > bounds.width(); }
};
