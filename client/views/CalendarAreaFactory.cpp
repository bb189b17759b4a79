/*
 * Wraps another factory: the calendar request is answered here with a TaskCalendarArea, while the
 * other five go on to the wrapped factory with the same host and their results come back
 * unchanged.
 */
#include "CalendarAreaFactory.h"

#include "ServerSettingsPanel.h"
#include "ServerSetupAssistant.h"
#include "SidebarArea.h"
#include "TaskCalendarArea.h"
#include "TaskCommands.h"
#include "TaskListArea.h"

std::unique_ptr<SidebarArea> CalendarAreaFactory::createSidebar(MainWindowHost& host)
{
    return m_others.createSidebar(host);
}

std::unique_ptr<TaskListArea> CalendarAreaFactory::createTaskList(MainWindowHost& host)
{
    return m_others.createTaskList(host);
}

// The wrapped factory is not asked, so a calendar of its own is never built through here.
std::unique_ptr<CalendarArea> CalendarAreaFactory::createCalendar(MainWindowHost& host)
{
    return std::make_unique<TaskCalendarArea>(host);
}

std::unique_ptr<TaskCommands> CalendarAreaFactory::createTaskCommands(MainWindowHost& host)
{
    return m_others.createTaskCommands(host);
}

std::unique_ptr<ServerSettingsPanel> CalendarAreaFactory::createServerSettings(MainWindowHost& host)
{
    return m_others.createServerSettings(host);
}

std::unique_ptr<ServerSetupAssistant>
CalendarAreaFactory::createSetupAssistant(MainWindowHost& host)
{
    return m_others.createSetupAssistant(host);
}
