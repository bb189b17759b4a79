/*
 * Looks up its background image by name once, when constructed.
 */
#include "ZDStandardGradientBox.h"

#include "ControlBitmaps.h"

ZDStandardGradientBox::ZDStandardGradientBox(QWidget* parent) : ZDImageBackgroundBox(parent)
{
    setBackgroundImage(ControlBitmaps::named(QStringLiteral("ZDStandardGradientBox")));
}
