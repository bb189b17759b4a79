#include "ZDBlackShineBox.h"

#include "ControlImages.h"

ZDBlackShineBox::ZDBlackShineBox(QWidget* parent) : ZDImageBackgroundBox(parent)
{
    setBackgroundImage(ControlImages::named(QStringLiteral("ZDBlackShineBox")));
}
