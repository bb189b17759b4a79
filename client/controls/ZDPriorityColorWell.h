#pragma once

#include "ColorWell.h"

// A round well: its colour in an oval with a ring of the colour darkened by a fifth.
class ZDPriorityColorWell : public ColorWell
{
    Q_OBJECT
public:
    using ColorWell::ColorWell;

    // The colour blended 20 % towards black.
    static QColor ringColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
};
