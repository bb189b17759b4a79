#pragma once

#include <QtGlobal>

class ZeltoTask;

// A task that a received command touched, as a list that shows a sidebar row's tasks is to take
// it: the task as it is now (none once it has left the document) and how often the row's list
// holds it now (0: no more; more than 1 when a record lists it twice). The task that a list shows
// under the identifier may be gone already: lists find it by the identifier, never through the
// old object.
struct ShownTaskChange
{
    quint64 taskID = 0;
    ZeltoTask* task = nullptr;
    int count = 0;
};
