/*
 * Paints a stored image over the whole box, then lets QGroupBox draw on top.
 */
#include "ZDImageBackgroundBox.h"

#include <QPainter>

ZDImageBackgroundBox::ZDImageBackgroundBox(QWidget* parent) : QGroupBox(parent) {}

void ZDImageBackgroundBox::setBackgroundImage(const QImage& image)
{
    m_backgroundImage = image;
    update();
}

void ZDImageBackgroundBox::setTransparent(bool transparent)
{
    Q_UNUSED(transparent)
}

void ZDImageBackgroundBox::paintEvent(QPaintEvent* event)
{
    if (!m_backgroundImage.isNull()) {
        QPainter painter(this);
        // Source mode copies the image's pixels, alpha included, instead of blending them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // This scope ends the painter before the base class opens its own on the same widget.
        painter.drawImage(QRectF(rect()), m_backgroundImage);
    }
    QGroupBox::paintEvent(event);
}
