/*
 * Paints the whole widget light grey, then lays a top-to-bottom gradient over everything but the
 * outermost rows, so the grey left showing forms the edge lines.
 */
#include "LightGradientBox.h"

#include "DarkColors.h"

#include <QPainter>

QRectF LightGradientBox::gradientRect(const QRectF& bounds)
{
    return bounds.adjusted(0, 1, 0, -1);
}

QLinearGradient LightGradientBox::gradient(const QRectF& rect)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, Qt::white);
    // The grey is darkest at nine tenths of the height, then lightens again towards the bottom.
    gradient.setColorAt(0.9, QColor::fromRgbF(0.9f, 0.9f, 0.9f));
    gradient.setColorAt(1, QColor::fromRgbF(0.96f, 0.96f, 0.96f));
    return gradient;
}

void LightGradientBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds(rect());
    painter.fillRect(bounds, DarkColors::lightGray());
    const QRectF inner = gradientRect(bounds);
    painter.fillRect(inner, gradient(inner));
}
