/*
 * Loads one named bitmap for the base class to paint.
 */
#include "ZDBlackShineBox.h"

#include "ControlBitmaps.h"

ZDBlackShineBox::ZDBlackShineBox(QWidget* parent) : ZDImageBackgroundBox(parent)
{
    setBackgroundImage(ControlBitmaps::named(QStringLiteral("ZDBlackShineBox")));
}
