#pragma once

#include "ClientAreaFactory.h"

// Panes that show what little the window itself knows: the sidebar lists the categories and
// the team with the "Me" row where the full sidebar puts them, the task list and the calendar
// stay empty, and the task commands do nothing. For the program until the real panes exist,
// and for tests of the window alone.
class PlaceholderAreaFactory : public ClientAreaFactory
{
public:
    std::unique_ptr<SidebarArea> createSidebar(MainWindowHost& host) override;
    std::unique_ptr<TaskListArea> createTaskList(MainWindowHost& host) override;
    std::unique_ptr<CalendarArea> createCalendar(MainWindowHost& host) override;
    std::unique_ptr<TaskCommands> createTaskCommands(MainWindowHost& host) override;
    std::unique_ptr<ServerSettingsPanel> createServerSettings(MainWindowHost& host) override;
    std::unique_ptr<ServerSetupAssistant> createSetupAssistant(MainWindowHost& host) override;
};
