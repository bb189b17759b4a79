/*
 * Creates separators and stores the expand flag before the controller, if there is one, updates
 * its list.
 */
#include "TaskSeparator.h"

#include "TaskListController.h"

TaskSeparator::TaskSeparator(TaskListController* listController, const QDateTime& created)
    : m_listController(listController), m_date(created)
{}

void TaskSeparator::setExpand(bool expand)
{
    m_expand = expand;
    if (m_listController)
        m_listController->updateTasksList();
}
