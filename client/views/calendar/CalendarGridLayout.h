#pragma once

#include "CalendarEnvironment.h"

#include <QList>
#include <QRectF>
#include <QSizeF>

// The geometry of the calendar grid: day columns side by side, boxes stacked in rows of equal
// height from the top of their column. Coordinates grow right and down.
class CalendarGridLayout
{
public:
    static constexpr double kMonthPixelPerDay = 120;

    struct Geometry
    {
        QSizeF size;
        double pixelPerDay = 0;
    };
    // The grid inside a viewport: a month is dayCount columns of 120 points and scrolls
    // sideways; a day or a week fills the viewport's width. Other modes keep pixelPerDay.
    static Geometry viewGeometry(int viewMode, int dayCount, QSizeF viewport, double pixelPerDay);

    // The column under x, with x held inside the grid: a drop left of the first column lands
    // on it, one right of the last on the last.
    static int dayIndexAt(double x, double gridWidth, double pixelPerDay);

    // The box keeps its time of day on the target day; on its own day it keeps its date.
    static QDateTime dropDate(const QDateTime& boxDate, QDate target,
                              const CalendarEnvironment& environment);

    // The ghost's row: below every box of the target day, the dragged box itself not counted.
    static int ghostRow(int boxesOnTarget, bool targetHoldsDraggedBox);
    static QRectF cellFrame(int dayIndex, int row, double pixelPerDay, double rowHeight);

    struct Column
    {
        int index = 0;
        double x = 0;
        double width = 0;
        bool operator==(const Column&) const = default;
    };
    // The columns that meet the dirty rectangle: in a month only those, in a day the one column
    // as wide as the grid, in a week seven columns of a seventh of it.
    static QList<Column> columnsToDraw(int viewMode, const QRectF& dirty, double pixelPerDay,
                                       double gridWidth, int dayCount);

    // The height a column of `rows` boxes adds to the grid: none for a day outside the shown
    // days.
    static double columnHeight(int dayIndex, int dayCount, int rows, double rowHeight);
};
