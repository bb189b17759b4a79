#include "PrintPagination.h"

QList<PrintPage> PrintPagination::paginate(const QList<PrintSection>& sections, double pageHeight,
                                           const TaskHeight& taskHeight)
{
    QList<PrintPage> pages(1);
    double room = pageHeight - kPageHeaderHeight;
    // A page that holds rows already gives way to a fresh one; an empty page is kept, so a
    // row taller than a page does not leave blank pages behind it.
    const auto newPageUnlessEmpty = [&] {
        if (pages.last().isEmpty())
            return;
        pages.append(PrintPage());
        room = pageHeight - kPageHeaderHeight;
    };

    for (int s = 0; s < sections.size(); ++s) {
        const QList<ZeltoTask*>& tasks = sections[s].tasks;
        if (tasks.isEmpty())
            continue;
        const double firstHeight = taskHeight(*tasks.first());
        if (room < kSectionSpace + firstHeight)
            newPageUnlessEmpty();
        pages.last().append({s, nullptr});
        pages.last().append({s, tasks.first()});
        room -= kSectionSpace + firstHeight;

        for (qsizetype t = 1; t < tasks.size(); ++t) {
            const double height = taskHeight(*tasks[t]);
            if (room < height) {
                newPageUnlessEmpty();
                pages.last().append({s, nullptr});
                room -= kSectionSpace;
            }
            pages.last().append({s, tasks[t]});
            room -= height;
        }
    }
    return pages;
}
