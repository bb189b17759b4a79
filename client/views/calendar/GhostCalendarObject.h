#pragma once

#include "CalendarObject.h"

// The drop marker of a drag: a translucent red cell.
class GhostCalendarObject : public CalendarObject
{
public:
    void drawInRect(QPainter& painter, const QRectF& rect) const override;
};
