#pragma once

#include "ClientAreaFactory.h"

class ClientSettings;

// The real sidebar and task list; every other pane comes from the factory it wraps.
class ClientPanesFactory : public ClientAreaFactory
{
public:
    // Both are observed and must outlive the factory and the panes it makes.
    ClientPanesFactory(ClientAreaFactory& others, ClientSettings& settings)
        : m_others(others), m_settings(settings)
    {}

    std::unique_ptr<SidebarArea> createSidebar(MainWindowHost& host) override;
    std::unique_ptr<TaskListArea> createTaskList(MainWindowHost& host) override;
    std::unique_ptr<CalendarArea> createCalendar(MainWindowHost& host) override;
    std::unique_ptr<TaskCommands> createTaskCommands(MainWindowHost& host) override;
    std::unique_ptr<ServerSettingsPanel> createServerSettings(MainWindowHost& host) override;
    std::unique_ptr<ServerSetupAssistant> createSetupAssistant(MainWindowHost& host) override;

private:
    ClientAreaFactory& m_others;
    ClientSettings& m_settings;
};
