#pragma once

#include "ClientAreaFactory.h"

#include <memory>

class AccountSheet;
class DocumentUploader;
class RemoteConnectionTester;

// The administration windows: the setup assistant of a fresh server and the administrators'
// settings window. Installs the storage connection test (host keys asked over the settings
// window) on the uploader; every other pane comes from the factory it builds on.
class AdministrationAreaFactory : public ClientAreaFactory
{
public:
    // None is owned; all must outlive this factory, which must outlive the windows it makes.
    AdministrationAreaFactory(ClientAreaFactory& others, DocumentUploader& uploader,
                              AccountSheet& sheet);
    ~AdministrationAreaFactory() override;

    std::unique_ptr<SidebarArea> createSidebar(MainWindowHost& host) override;
    std::unique_ptr<TaskListArea> createTaskList(MainWindowHost& host) override;
    std::unique_ptr<CalendarArea> createCalendar(MainWindowHost& host) override;
    std::unique_ptr<TaskCommands> createTaskCommands(MainWindowHost& host) override;
    std::unique_ptr<ServerSettingsPanel> createServerSettings(MainWindowHost& host) override;
    std::unique_ptr<ServerSetupAssistant> createSetupAssistant(MainWindowHost& host) override;

private:
    ClientAreaFactory& m_others;
    DocumentUploader& m_uploader;
    AccountSheet& m_sheet;
    std::unique_ptr<RemoteConnectionTester> m_tester;
};
