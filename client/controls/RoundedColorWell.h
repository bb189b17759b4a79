#pragma once

#include "ColorWell.h"

// A well drawn as a capsule of its colour: no border, bezel or highlight.
class RoundedColorWell : public ColorWell
{
    Q_OBJECT
public:
    using ColorWell::ColorWell;

    void drawWellInside(QPainter& painter, const QRectF& rect) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
