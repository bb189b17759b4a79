#pragma once

#include "PathShadow.h"

#include <QImage>
#include <QPainterPath>

#include <functional>

class QPainter;

// Drawing operations on paths that QPainter lacks: arcs given in y-down angles, blurred shadows
// cast by anything drawn, inner shadows and strokes kept inside the outline.
class PathDrawing
{
public:
    // Appends an arc around a centre from one angle to a larger one, in degrees measured from
    // the x axis towards growing y (clockwise on screen); a line joins the current point to its
    // start.
    static void appendArc(QPainterPath& path, const QPointF& centre, double radius,
                          double startDegrees, double endDegrees);
    // Blurs the alpha of an image in place; a radius below one changes nothing.
    static void blurAlpha(QImage& image, double radius);
    // Draws the shadow that the shapes painted by `shape` cast, beneath whatever comes next.
    static void drawShadow(QPainter& painter, const QRectF& area, const PathShadow& shadow,
                           const std::function<void(QPainter&)>& shape);
    // Fills the inside of the path with a shadow cast inwards from its outline.
    static void fillWithInnerShadow(QPainter& painter, const QPainterPath& path,
                                    const PathShadow& shadow);
    // Strokes the path inside its own outline at the given width.
    static void strokeInside(QPainter& painter, const QPainterPath& path, const QColor& colour,
                             double lineWidth);
};
