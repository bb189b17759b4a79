#pragma once

#include "ClientComposition.h"

// Panes that show what little the window itself knows: the sidebar lists the categories and
// the team with the "Me" row where the program's sidebar puts them, the task list and the
// calendar stay empty, the task commands and the settings window do nothing. They stand in for
// the program's panes in a ClientComposition, for tests of the window alone.
namespace PlaceholderPanes {

std::unique_ptr<SidebarArea> sidebar(MainWindowHost& host);
std::unique_ptr<TaskListArea> taskList(MainWindowHost& host);
std::unique_ptr<CalendarArea> calendar(MainWindowHost& host);
std::unique_ptr<TaskCommands> commands(MainWindowHost& host);
std::unique_ptr<ServerSettingsPanel> serverSettings(MainWindowHost& host);
// None: the connect sheet cannot set a server up.
std::unique_ptr<ServerSetupAssistant> noSetupAssistant(MainWindowHost& host);

// Every pane a placeholder, and no setup assistant.
ClientComposition::StandIns everyPane();

} // namespace PlaceholderPanes
