/*
 * Gives the plain box an empty drawing and a copy whose other state starts at its defaults.
 */
#include "CalendarObject.h"

void CalendarObject::drawInRect(QPainter& painter, const QRectF& rect) const
{
    Q_UNUSED(painter)
    Q_UNUSED(rect)
}

std::shared_ptr<CalendarObject> CalendarObject::copy() const
{
    auto object = std::make_shared<CalendarObject>();
    object->setFrame(m_frame);
    object->setDate(m_date);
    return object;
}
