#pragma once

#include <QPainterPath>
#include <QRectF>

class QPainter;

// Rounded-rectangle paths: four corner arcs of one radius starting from the middle of the left
// edge; a radius of 0 or less gives the plain rectangle.
class RoundedRectDrawing
{
public:
    static QPainterPath addRoundedRectToPath(const QRectF& rect, double radius);
    // Fills the path with the painter's brush.
    static void fillRoundedRect(QPainter& painter, const QRectF& rect, double radius);
    // Strokes the path with the painter's pen colour at the given width.
    static void strokeRoundedRect(QPainter& painter, const QRectF& rect, double radius,
                                  double lineWidth);
};
