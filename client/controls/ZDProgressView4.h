#pragma once

#include "ZDProgressView.h"

// A deep orange bar on a white ground.
class ZDProgressView4 : public ZDProgressView
{
    Q_OBJECT
public:
    explicit ZDProgressView4(QWidget* parent = nullptr);
};
