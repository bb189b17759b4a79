#pragma once

#include <QColor>
#include <QPointF>

// A shadow as the controls describe it: a colour, an offset with y growing upwards (so a
// negative y falls below the shape on screen) and a blur radius.
struct PathShadow
{
    QColor colour;
    QPointF offset;
    double blurRadius = 0;

    // The offset on a screen whose y axis points down.
    QPointF screenOffset() const { return QPointF(offset.x(), -offset.y()); }
};
