/*
 * Draws a ring of spokes whose phase a timer advances while the indicator runs. The timer's
 * existence is the running state: starting makes it, stopping deletes it, and painting checks for
 * it. The widget and the offscreen pictures share one drawing routine, which takes lines and
 * shades from SpinnerGeometry.
 */
#include "WhiteSpinningProgressIndicator.h"

#include "DarkColors.h"
#include "SpinnerGeometry.h"

#include <QPainter>
#include <QTimer>

WhiteSpinningProgressIndicator::WhiteSpinningProgressIndicator(QWidget* parent) : QWidget(parent) {}

void WhiteSpinningProgressIndicator::setDoubleValue(double value)
{
    m_value = value;
    update();
}

void WhiteSpinningProgressIndicator::setDisplayedWhenStopped(bool displayed)
{
    m_displayedWhenStopped = displayed;
    update();
}

bool WhiteSpinningProgressIndicator::isAnimating() const
{
    return m_animTimer != nullptr;
}

void WhiteSpinningProgressIndicator::startAnimation()
{
    if (m_animTimer)
        return;
    m_animTimer = new QTimer(this);
    m_animTimer->setInterval(100);
    connect(m_animTimer, &QTimer::timeout, this, &WhiteSpinningProgressIndicator::animTimerHandle);
    m_animTimer->start();
}

void WhiteSpinningProgressIndicator::stopAnimation()
{
    // Deleting a null timer does nothing, so stopping twice is harmless. The repaint is what makes
    // an indicator vanish that is not displayed when stopped.
    delete m_animTimer;
    m_animTimer = nullptr;
    update();
}

void WhiteSpinningProgressIndicator::animTimerHandle()
{
    m_value = SpinnerGeometry::nextValue(m_value);
    update();
}

void WhiteSpinningProgressIndicator::customDrawInRect(QPainter& painter, const QRectF& rect,
                                                      float value) const
{
    // The caller's pen and render hints are put back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen;
    pen.setWidthF(SpinnerGeometry::lineWidth(rect));
    pen.setCapStyle(Qt::RoundCap);
    for (const SpinnerGeometry::Spoke& spoke : SpinnerGeometry::spokes(rect, value, true)) {
        pen.setColor(DarkColors::grey(spoke.white));
        painter.setPen(pen);
        painter.drawLine(spoke.line);
    }
    painter.restore();
}

QImage WhiteSpinningProgressIndicator::imageWithValue(float value) const
{
    QImage picture(size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels, so it is cleared before the spokes are blended
    // in.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    customDrawInRect(painter, QRectF(rect()), value);
    return picture;
}

QImage WhiteSpinningProgressIndicator::image()
{
    // The cached picture keeps the size the widget has when it is made.
    if (m_image.isNull())
        m_image = imageWithValue(0);
    return m_image;
}

void WhiteSpinningProgressIndicator::paintEvent(QPaintEvent*)
{
    if (!isAnimating() && !m_displayedWhenStopped)
        return;
    QPainter painter(this);
    customDrawInRect(painter, QRectF(rect()), float(m_value));
}
