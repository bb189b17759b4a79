#pragma once

#include "ZDImageBackgroundBox.h"

// A box over the image "ZDStandardGradientBox".
class ZDStandardGradientBox : public ZDImageBackgroundBox
{
    Q_OBJECT
public:
    explicit ZDStandardGradientBox(QWidget* parent = nullptr);
};
