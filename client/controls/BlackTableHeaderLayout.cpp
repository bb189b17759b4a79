/*
 * Pure arithmetic for placing header titles; text is measured through a callback, so no font or
 * widget is needed.
 */
#include "BlackTableHeaderLayout.h"

#include <cmath>

QString BlackTableHeaderLayout::shortened(const QString& title, double columnWidth,
                                          const Measure& measure)
{
    QString text = title;
    // From the second pass on, the two dropped characters are the old ellipsis and one letter:
    // "Name" becomes "Na…", "N…", then "…".
    while (measure(text) > columnWidth && text.size() >= 2)
        text = text.left(text.size() - 2) + QChar(0x2026);
    return text;
}

QList<double> BlackTableHeaderLayout::columnStarts(const QList<double>& columnWidths)
{
    QList<double> starts;
    float x = 5;
    for (double width : columnWidths) {
        starts.append(x);
        // Widths of 98 and 48 start at 5 and 105.
        x += float(width + 2);
    }
    return starts;
}

double BlackTableHeaderLayout::titleX(Qt::Alignment alignment, double columnX, double columnWidth,
                                      double titleWidth)
{
    if (alignment & (Qt::AlignHCenter | Qt::AlignJustify))
        return columnX + std::trunc((columnWidth - titleWidth) / 2);
    if (alignment & Qt::AlignRight)
        return columnX + columnWidth - titleWidth - 2;
    return columnX;
}
