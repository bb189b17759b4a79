/*
 * Does the grid's arithmetic without any state: it sizes the grid, turns a pointer position into a
 * column and a column and row into a rectangle, and picks the columns to paint. The pixelPerDay
 * that viewGeometry returns is the scale the other functions expect, so both must come from the
 * same mode and viewport. A drop goes from dayIndexAt to a day and then through dropDate to a
 * moment.
 */
#include "CalendarGridLayout.h"

#include "CalendarViewMode.h"

#include <algorithm>
#include <cmath>

CalendarGridLayout::Geometry CalendarGridLayout::viewGeometry(int viewMode, int dayCount,
                                                              QSizeF viewport, double pixelPerDay)
{
    switch (viewMode) {
    case CalendarViewMode::Month:
        // The viewport's width plays no part here: 30 days are 3600 points wide in a window of any
        // size.
        return {QSizeF(dayCount * kMonthPixelPerDay, viewport.height()), kMonthPixelPerDay};
    case CalendarViewMode::Day:
        return {viewport, viewport.width()};
    case CalendarViewMode::Week:
        return {viewport, viewport.width() / 7};
    default:
        return {viewport, pixelPerDay};
    }
}

int CalendarGridLayout::dayIndexAt(double x, double gridWidth, double pixelPerDay)
{
    if (pixelPerDay <= 0)
        return 0;
    // Holding x at gridWidth - 1 keeps the index below the day count: 3599 / 120 gives 29 in a
    // month of 30 days, where 3600 would give 30. The inner max keeps clamp's bounds in order for
    // a grid of no width.
    const double held = std::clamp(x, 0.0, std::max(0.0, gridWidth - 1));
    return int(std::floor(float(held) / float(pixelPerDay)));
}

QDateTime CalendarGridLayout::dropDate(const QDateTime& boxDate, QDate target,
                                       const CalendarEnvironment& environment)
{
    // Returning the date untouched lets a caller see by comparison that nothing changed.
    if (environment.dayOf(boxDate) == target)
        return boxDate;
    return environment.atTimeOfDay(target, boxDate);
}

int CalendarGridLayout::ghostRow(int boxesOnTarget, bool targetHoldsDraggedBox)
{
    // Three boxes on the day, the dragged one among them, give row 2; an empty day gives row 0.
    return std::max(0, boxesOnTarget - (targetHoldsDraggedBox ? 1 : 0));
}

QRectF CalendarGridLayout::cellFrame(int dayIndex, int row, double pixelPerDay, double rowHeight)
{
    return QRectF(dayIndex * pixelPerDay, row * rowHeight, pixelPerDay, rowHeight);
}

QList<CalendarGridLayout::Column> CalendarGridLayout::columnsToDraw(int viewMode,
                                                                    const QRectF& dirty,
                                                                    double pixelPerDay,
                                                                    double gridWidth, int dayCount)
{
    QList<Column> columns;
    switch (viewMode) {
    case CalendarViewMode::Month: {
        if (pixelPerDay <= 0)
            break;
        const int first = std::max(0, int(std::floor(dirty.x() / pixelPerDay)));
        // The extra column covers a rectangle that starts inside one: x 100 and width 120 reach to
        // 220, so columns 0 and 1 are needed though the width alone gives 1.
        const int count = int(std::ceil(dirty.width() / pixelPerDay)) + 1;
        const int end = std::min(first + count, dayCount);
        for (int i = first; i < end; ++i)
            columns.append({i, i * pixelPerDay, pixelPerDay});
        break;
    }
    case CalendarViewMode::Day:
        columns.append({0, 0, gridWidth});
        break;
    case CalendarViewMode::Week:
        for (int i = 0; i < 7; ++i)
            columns.append({i, i * gridWidth / 7, gridWidth / 7});
        break;
    default:
        break;
    }
    return columns;
}

double CalendarGridLayout::columnHeight(int dayIndex, int dayCount, int rows, double rowHeight)
{
    return dayIndex >= 0 && dayIndex < dayCount ? rows * rowHeight : 0;
}
