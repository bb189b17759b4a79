/*
 * Draws a number over a flat button, and at zero skips the button's own painting as well. The
 * paint event and the static drawBadge both end in drawCount, so a badge painted without a widget
 * gets the same number.
 */
#include "ZDBadgeButton.h"

#include <QImage>
#include <QPainter>

ZDBadgeButton::ZDBadgeButton(QWidget* parent) : QPushButton(parent)
{
    setFlat(true);
}

void ZDBadgeButton::setCount(int count)
{
    m_count = count;
    update();
}

void ZDBadgeButton::paintEvent(QPaintEvent* event)
{
    if (m_count == 0)
        return;
    QPushButton::paintEvent(event);
    QPainter painter(this);
    drawCount(painter, rect(), m_count, font());
}

void ZDBadgeButton::drawBadge(QPainter& painter, const QRect& bounds, const QImage& image,
                              int count, const QFont& font)
{
    if (count == 0)
        return;
    QRect place(QPoint(0, 0), image.size());
    place.moveCenter(bounds.center());
    painter.drawImage(place, image);
    drawCount(painter, bounds, count, font);
}

void ZDBadgeButton::drawCount(QPainter& painter, const QRect& bounds, int count, const QFont& font)
{
    // Saved and restored so that the small font and white pen do not carry over into the caller's
    // later drawing.
    painter.save();
    QFont small = font;
    small.setPixelSize(9);
    painter.setFont(small);
    painter.setPen(Qt::white);
    QRect box = bounds;
    box.moveTop(bounds.top() + 4);
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, QString::number(count));
    painter.restore();
}
