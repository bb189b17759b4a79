#pragma once

#include <QList>
#include <QRectF>

// The stripes of a dark table, free of widgets: every odd row's band, one point less high than
// the row pitch, within a dirty rectangle. Coordinates are the table's content, rows counted
// from 0 at y = 0.
class TableStripes
{
public:
    static QList<QRectF> bands(const QRectF& dirty, double rowPitch);
};
