#pragma once

#include "ZDProgressView.h"

// A row of green blocks, labels to the left of their markers.
class ZDProgressViewBlocksGreen : public ZDProgressView
{
    Q_OBJECT
public:
    explicit ZDProgressViewBlocksGreen(QWidget* parent = nullptr);
};
