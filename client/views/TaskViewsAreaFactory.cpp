/*
 * Passes requests for panes on to the factory it was given and builds just the task commands
 * itself. The caller owns what each method returns.
 */
#include "TaskViewsAreaFactory.h"

#include "CalendarArea.h"
#include "ServerSettingsPanel.h"
#include "ServerSetupAssistant.h"
#include "SidebarArea.h"
#include "TaskCommandsArea.h"
#include "TaskListArea.h"

std::unique_ptr<SidebarArea> TaskViewsAreaFactory::createSidebar(MainWindowHost& host)
{
    return m_others.createSidebar(host);
}

std::unique_ptr<TaskListArea> TaskViewsAreaFactory::createTaskList(MainWindowHost& host)
{
    return m_others.createTaskList(host);
}

std::unique_ptr<CalendarArea> TaskViewsAreaFactory::createCalendar(MainWindowHost& host)
{
    return m_others.createCalendar(host);
}

std::unique_ptr<TaskCommands> TaskViewsAreaFactory::createTaskCommands(MainWindowHost& host)
{
    // With m_ownViews set, this window's commands get views that other windows do not share;
    // otherwise they work with the program's single ones.
    return std::make_unique<TaskCommandsArea>(host, m_ownViews ? TaskCommandsArea::Views::Own
                                                               : TaskCommandsArea::Views::Shared);
}

std::unique_ptr<ServerSettingsPanel>
TaskViewsAreaFactory::createServerSettings(MainWindowHost& host)
{
    return m_others.createServerSettings(host);
}

std::unique_ptr<ServerSetupAssistant>
TaskViewsAreaFactory::createSetupAssistant(MainWindowHost& host)
{
    return m_others.createSetupAssistant(host);
}
