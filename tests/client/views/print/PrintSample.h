#pragma once

#include "PrintPagination.h"

#include <memory>

class ZeltoDocument;

// A team's week as the task list would show it: three sections, one running over a page.
struct PrintSample
{
    PrintSample();
    ~PrintSample();

    std::unique_ptr<ZeltoDocument> document;
    QList<PrintSection> sections;
};
