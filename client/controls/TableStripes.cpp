/*
 * Walks the rows from the top of the dirty rectangle to its bottom and clips the odd ones to it.
 */
#include "TableStripes.h"

#include <algorithm>
#include <cmath>

QList<QRectF> TableStripes::bands(const QRectF& dirty, double rowPitch)
{
    QList<QRectF> drawn;
    if (rowPitch <= 0 || dirty.isEmpty())
        return drawn;
    const auto first = qint64(std::floor(dirty.top() / rowPitch));
    for (qint64 row = std::max<qint64>(first, 0); row * rowPitch < dirty.bottom(); ++row) {
        if (row % 2 == 0)
            continue;
        const double top = std::max(row * rowPitch, dirty.top());
        // With a pitch of 20, row 1 covers 20 to 39. A dirty area inside the gap yields nothing.
        const double bottom = std::min(row * rowPitch + rowPitch - 1, dirty.bottom());
        if (bottom > top)
            drawn.append(QRectF(dirty.left(), top, dirty.width(), bottom - top));
    }
    return drawn;
}
