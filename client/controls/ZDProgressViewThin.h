#pragma once

#include "ZDProgressView.h"

// A thin blue bar without scale or current-value marker; markers below it.
class ZDProgressViewThin : public ZDProgressView
{
    Q_OBJECT
public:
    explicit ZDProgressViewThin(QWidget* parent = nullptr);
};
