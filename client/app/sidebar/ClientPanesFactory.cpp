/*
 * Builds the sidebar and the task list itself and forwards the other requests, with the same host,
 * to the wrapped factory. In both cases the caller receives ownership of the pane.
 */
#include "ClientPanesFactory.h"

#include "CalendarArea.h"
#include "ServerSettingsPanel.h"
#include "ServerSetupAssistant.h"
#include "TaskCommands.h"
#include "ZeltoSidebarArea.h"
#include "ZeltoTaskListArea.h"

// The sidebar gets the settings by reference, while the task list is given just the host.
std::unique_ptr<SidebarArea> ClientPanesFactory::createSidebar(MainWindowHost& host)
{
    return std::make_unique<ZeltoSidebarArea>(host, m_settings);
}

std::unique_ptr<TaskListArea> ClientPanesFactory::createTaskList(MainWindowHost& host)
{
    return std::make_unique<ZeltoTaskListArea>(host);
}

// From here on, what is created depends on the wrapped factory, and its result is returned
// unchanged.
std::unique_ptr<CalendarArea> ClientPanesFactory::createCalendar(MainWindowHost& host)
{
    return m_others.createCalendar(host);
}

std::unique_ptr<TaskCommands> ClientPanesFactory::createTaskCommands(MainWindowHost& host)
{
    return m_others.createTaskCommands(host);
}

std::unique_ptr<ServerSettingsPanel> ClientPanesFactory::createServerSettings(MainWindowHost& host)
{
    return m_others.createServerSettings(host);
}

std::unique_ptr<ServerSetupAssistant> ClientPanesFactory::createSetupAssistant(MainWindowHost& host)
{
    return m_others.createSetupAssistant(host);
}
