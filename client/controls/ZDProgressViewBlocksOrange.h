#pragma once

#include "ZDProgressView.h"

// A row of orange blocks, labels to the left of their markers.
class ZDProgressViewBlocksOrange : public ZDProgressView
{
    Q_OBJECT
public:
    explicit ZDProgressViewBlocksOrange(QWidget* parent = nullptr);
};
