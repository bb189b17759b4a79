#pragma once

#include <QList>
#include <QString>

class ZeltoTask;

// One section of a displayed task list: its band's title and every task filed under it, in
// the order shown (a collapsed section keeps its tasks).
struct TaskListSection
{
    QString title;
    QList<ZeltoTask*> tasks;
};
