#pragma once

#include "ZDProgressView.h"

// An orange bar on a white ground.
class ZDProgressView3 : public ZDProgressView
{
    Q_OBJECT
public:
    explicit ZDProgressView3(QWidget* parent = nullptr);
};
