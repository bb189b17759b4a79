#pragma once

#include "TaskListSection.h"

#include <QList>
#include <QString>

#include <functional>

class ZeltoTask;

// One section of a printed task list: the displayed list's sections print as they stand.
using PrintSection = TaskListSection;

// A row of a printed page: a section band (no task) or one task of that section.
struct PrintRow
{
    int section = 0;
    ZeltoTask* task = nullptr;

    bool operator==(const PrintRow&) const = default;
};

using PrintPage = QList<PrintRow>;

// Splits a printed task list into pages: the list title heads every page, a section's band
// never ends a page without its first task, and a section running over a page break shows its
// band again at the top of the next page.
namespace PrintPagination {

constexpr double kPageHeaderHeight = 25;
constexpr double kSectionRowHeight = 25;
// Drawn above every band; counted with it, so that the last row of a page is never cut off.
constexpr double kSectionGap = 10;
constexpr double kSectionSpace = kSectionGap + kSectionRowHeight;
constexpr double kTaskRowHeight = 40;

using TaskHeight = std::function<double(const ZeltoTask& task)>;

// Always at least one page; sections without a task are left out.
QList<PrintPage> paginate(const QList<PrintSection>& sections, double pageHeight,
                          const TaskHeight& taskHeight);

} // namespace PrintPagination
