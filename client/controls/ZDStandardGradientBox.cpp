#include "ZDStandardGradientBox.h"

#include "ControlImages.h"

ZDStandardGradientBox::ZDStandardGradientBox(QWidget* parent) : ZDImageBackgroundBox(parent)
{
    setBackgroundImage(ControlImages::named(QStringLiteral("ZDStandardGradientBox")));
}
