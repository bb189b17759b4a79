/*
 * Fills the widget with a vertical gradient from level 0.96 to 0.84, rebuilt from the current
 * rectangle at each paint.
 */
#include "GradientBox.h"

#include <QPainter>

QLinearGradient GradientBox::gradient(const QRectF& rect)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, QColor::fromRgbF(0.96f, 0.96f, 0.96f));
    gradient.setColorAt(1, QColor::fromRgbF(0.84f, 0.84f, 0.84f));
    return gradient;
}

void GradientBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), gradient(QRectF(rect())));
}
