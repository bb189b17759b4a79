#pragma once

#include "ClientAreaFactory.h"

// The calendar pane; every other pane comes from the factory it builds on.
class CalendarAreaFactory : public ClientAreaFactory
{
public:
    // `others` is observed and must outlive this factory.
    explicit CalendarAreaFactory(ClientAreaFactory& others) : m_others(others) {}

    std::unique_ptr<SidebarArea> createSidebar(MainWindowHost& host) override;
    std::unique_ptr<TaskListArea> createTaskList(MainWindowHost& host) override;
    std::unique_ptr<CalendarArea> createCalendar(MainWindowHost& host) override;
    std::unique_ptr<TaskCommands> createTaskCommands(MainWindowHost& host) override;
    std::unique_ptr<ServerSettingsPanel> createServerSettings(MainWindowHost& host) override;
    std::unique_ptr<ServerSetupAssistant> createSetupAssistant(MainWindowHost& host) override;

private:
    ClientAreaFactory& m_others;
};
