#pragma once

#include <QRectF>

class QPainter;

// What the dark push button and pop-up button draw alike.
class BlackCellPaint
{
public:
    // The grey fill (lighter for the default button), the pressed overlay and the darkening
    // gradient, inside a rounded rectangle.
    static void fillBase(QPainter& painter, const QRectF& rect, double radius, bool lighter,
                         bool pressed);
    // The shaded lower edge, one point low, with arcs of arcRadius, and the light outline with
    // corners of outlineRadius; a disabled control's outline is fainter, so that it looks off.
    static void strokeBezel(QPainter& painter, const QRectF& bezel, double arcRadius,
                            double outlineRadius, bool enabled = true);
};
