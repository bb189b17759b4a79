#pragma once

#include <QList>
#include <QString>

#include <functional>

// Where a dark table header puts its titles, free of widgets.
class BlackTableHeaderLayout
{
public:
    using Measure = std::function<double(const QString&)>;

    // Drops characters from the end, keeping one "…", until the title fits; a title shorter
    // than two characters stays as it is.
    static QString shortened(const QString& title, double columnWidth, const Measure& measure);
    // The running x of each column: the first at 5, each next one a column width and 2 on.
    static QList<double> columnStarts(const QList<double>& columnWidths);
    // The title's x in its column for the header cell's alignment.
    static double titleX(Qt::Alignment alignment, double columnX, double columnWidth,
                         double titleWidth);
};
