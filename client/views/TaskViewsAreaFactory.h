#pragma once

#include "ClientAreaFactory.h"

// The task views' panes and commands; every other pane comes from the factory it builds on.
class TaskViewsAreaFactory : public ClientAreaFactory
{
public:
    // `others` is observed and must outlive this factory. `ownViews` gives each window views
    // of its own instead of the program's single ones (several windows in one test).
    explicit TaskViewsAreaFactory(ClientAreaFactory& others, bool ownViews = false)
        : m_others(others), m_ownViews(ownViews)
    {}

    std::unique_ptr<SidebarArea> createSidebar(MainWindowHost& host) override;
    std::unique_ptr<TaskListArea> createTaskList(MainWindowHost& host) override;
    std::unique_ptr<CalendarArea> createCalendar(MainWindowHost& host) override;
    std::unique_ptr<TaskCommands> createTaskCommands(MainWindowHost& host) override;
    std::unique_ptr<ServerSettingsPanel> createServerSettings(MainWindowHost& host) override;
    std::unique_ptr<ServerSetupAssistant> createSetupAssistant(MainWindowHost& host) override;

private:
    ClientAreaFactory& m_others;
    bool m_ownViews;
};
