#pragma once

#include "CalendarArea.h"
#include "ServerSettingsPanel.h"
#include "ServerSetupAssistant.h"
#include "SidebarArea.h"
#include "TaskCommands.h"
#include "TaskListArea.h"

#include <memory>

// The main window's panes and the objects behind its commands, as the window is given them.
struct ClientAreas
{
    std::unique_ptr<SidebarArea> sidebar;
    std::unique_ptr<TaskListArea> taskList;
    std::unique_ptr<CalendarArea> calendar;
    std::unique_ptr<TaskCommands> commands;
    std::unique_ptr<ServerSettingsPanel> serverSettings;
    // The setup assistant of a fresh server; none: the connect sheet cannot set one up.
    std::unique_ptr<ServerSetupAssistant> setupAssistant;
};
