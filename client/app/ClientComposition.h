#pragma once

#include "ClientAreaFactory.h"
#include "UserSheetAccountEditor.h"

#include <functional>
#include <memory>

class AccountSheet;
class ClientSettings;
class DocumentUploader;
class RemoteConnectionTester;

// What ZeltoClient's window is built of: the one place that says which class makes each pane and
// the services behind them. main() composes the program with it, and so do the benchmarks and
// the window tests; a test puts a stand-in in place of any pane.
class ClientComposition : public ClientAreaFactory
{
public:
    template <class Area> using Maker = std::function<std::unique_ptr<Area>(MainWindowHost& host)>;

    // What a test makes instead of the program's own; each one left empty is the program's.
    struct StandIns
    {
        Maker<SidebarArea> sidebar = {};
        Maker<TaskListArea> taskList = {};
        Maker<CalendarArea> calendar = {};
        Maker<TaskCommands> commands = {};
        Maker<ServerSettingsPanel> serverSettings = {};
        // May make none: the connect sheet then cannot set a server up.
        Maker<ServerSetupAssistant> setupAssistant = {};
        // The administration windows' account sheet (not owned); none: the client's user sheet.
        AccountSheet* accountSheet = nullptr;
        // The task commands get an editor, summary and comments of their own instead of the
        // program's single ones: several windows in one process.
        bool ownTaskViews = false;
    };

    // Both are observed; they and the composition must outlive the panes it makes.
    ClientComposition(ClientSettings& settings, DocumentUploader& uploader);
    ClientComposition(ClientSettings& settings, DocumentUploader& uploader, StandIns standIns);
    ~ClientComposition() override;

    // Every pane, the program's own unless stood in for.
    ClientAreas createAreas(MainWindowHost& host) override;

private:
    std::unique_ptr<ServerSettingsPanel> makeServerSettings();
    std::unique_ptr<ServerSetupAssistant> makeSetupAssistant();
    AccountSheet& accountSheet();

    ClientSettings& m_settings;
    DocumentUploader& m_uploader;
    StandIns m_standIns;
    UserSheetAccountEditor m_userSheet;
    std::unique_ptr<RemoteConnectionTester> m_tester;
};
