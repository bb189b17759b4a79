/*
 * Paints the usual button and then the count in small white digits over it; at 0 both are left
 * out, yet the widget keeps its place.
 */
#include "ZDBadgeButton.h"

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
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(Qt::white);
    QRect box = rect();
    // Moves the whole text box, so the digits start 4 pixels down.
    box.moveTop(4);
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, QString::number(m_count));
}
