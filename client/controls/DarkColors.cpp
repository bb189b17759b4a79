/*
 * Makes greys with equal red, green and blue levels; grey(0.2), for example, is 51 of 255 in each.
 */
#include "DarkColors.h"

QColor DarkColors::grey(qreal white, qreal alpha)
{
    return QColor::fromRgbF(float(white), float(white), float(white), float(alpha));
}

QColor DarkColors::darkGray()
{
    return grey(1.0 / 3.0);
}

QColor DarkColors::lightGray()
{
    return grey(2.0 / 3.0);
}

QColor DarkColors::windowBackground()
{
    return grey(0.16);
}
