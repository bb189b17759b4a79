#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <functional>

class QPainter;
class QWidget;

// Drawing into images at device pixel ratio 1 and reading them back.
namespace RenderSupport {

// An image of the widget's size, first filled with the ground, the widget drawn over it.
QImage renderWidget(QWidget& widget, const QColor& ground = Qt::transparent);
// An image of the size, first filled with the ground, then drawn into by `draw`.
QImage paintInto(const QSize& size, const std::function<void(QPainter&)>& draw,
                 const QColor& ground = Qt::transparent);
// Each channel within the tolerance (in 1/255).
::testing::AssertionResult colourNear(const QColor& actual, const QColor& expected,
                                      int tolerance = 2);
QColor pixel(const QImage& image, int x, int y);
// The smallest rectangle holding every pixel that differs from the ground.
QRect drawnBounds(const QImage& image, const QColor& ground);
// A grey of a white level as 8-bit channels.
QColor grey(double white);
// `over` composited at its alpha on an opaque `under`.
QColor blend(const QColor& over, const QColor& under);

} // namespace RenderSupport
