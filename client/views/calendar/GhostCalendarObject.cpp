/*
 * Fills the given cell with half-transparent red, two units in from each edge.
 */
#include "GhostCalendarObject.h"

#include <QColor>
#include <QPainter>

void GhostCalendarObject::drawInRect(QPainter& painter, const QRectF& rect) const
{
    QColor red(Qt::red);
    red.setAlphaF(0.5f);
    painter.fillRect(rect.adjusted(2, 2, -2, -2), red);
}
