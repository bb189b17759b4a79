#pragma once

#include <memory>

class CalendarArea;
class MainWindowHost;
class ServerSettingsPanel;
class ServerSetupAssistant;
class SidebarArea;
class TaskCommands;
class TaskListArea;

// Makes the main window's panes and the objects behind its commands. The program gives the
// real ones; PlaceholderAreaFactory gives empty ones. Each is made once, at start-up, with the
// host it reports to.
class ClientAreaFactory
{
public:
    virtual ~ClientAreaFactory() = default;

    virtual std::unique_ptr<SidebarArea> createSidebar(MainWindowHost& host) = 0;
    virtual std::unique_ptr<TaskListArea> createTaskList(MainWindowHost& host) = 0;
    virtual std::unique_ptr<CalendarArea> createCalendar(MainWindowHost& host) = 0;
    virtual std::unique_ptr<TaskCommands> createTaskCommands(MainWindowHost& host) = 0;
    virtual std::unique_ptr<ServerSettingsPanel> createServerSettings(MainWindowHost& host) = 0;
    // The setup assistant of a fresh server; none: the connect sheet cannot set one up.
    virtual std::unique_ptr<ServerSetupAssistant> createSetupAssistant(MainWindowHost& host) = 0;
};
