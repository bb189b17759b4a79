#pragma once

#include "ZDProgressView.h"

// A light blue bar on a green ground.
class ZDProgressView2 : public ZDProgressView
{
    Q_OBJECT
public:
    explicit ZDProgressView2(QWidget* parent = nullptr);
};
