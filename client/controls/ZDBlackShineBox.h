#pragma once

#include "ZDImageBackgroundBox.h"

// A box over the image "ZDBlackShineBox".
class ZDBlackShineBox : public ZDImageBackgroundBox
{
    Q_OBJECT
public:
    explicit ZDBlackShineBox(QWidget* parent = nullptr);
};
