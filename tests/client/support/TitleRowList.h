#pragma once

#include "TaskRowList.h"

class QListWidget;

// The tasks' titles, one a row: the row list of task lists that draw no task rows of their own.
class TitleRowList : public TaskRowList
{
    Q_OBJECT
public:
    explicit TitleRowList(QWidget* parent = nullptr);

    void setTasks(const QList<ZeltoTask*>& tasks) override;
    int rowCount() const override;
    int rowHeight() const override;

private:
    QListWidget* m_rows;
    QList<ZeltoTask*> m_tasks;
};
