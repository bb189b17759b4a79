/*
 * Builds fonts of one family by pixel size; fractions are rounded because QFont takes whole
 * pixels, so 11.5 becomes 12.
 */
#include "ControlFonts.h"

QString ControlFonts::family()
{
    return QStringLiteral("DejaVu Sans");
}

QFont ControlFonts::system(qreal pixelSize, bool bold)
{
    QFont font(family());
    font.setPixelSize(qRound(pixelSize));
    font.setBold(bold);
    return font;
}

QFont ControlFonts::smallSystem()
{
    return system(11);
}

QFont ControlFonts::controlDefault()
{
    return system(12);
}
