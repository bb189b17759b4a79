#include "ClientComposition.h"

#include "DocumentUploader.h"
#include "HostKeyQuestion.h"
#include "RemoteConnectionTester.h"
#include "ServerSettingsWindowController.h"
#include "ServerSetupAssistantWindowController.h"
#include "TaskCalendarArea.h"
#include "TaskCommandsArea.h"
#include "ZeltoSidebarArea.h"
#include "ZeltoTaskListArea.h"

ClientComposition::ClientComposition(ClientSettings& settings, DocumentUploader& uploader)
    : ClientComposition(settings, uploader, StandIns{})
{}

ClientComposition::ClientComposition(ClientSettings& settings, DocumentUploader& uploader,
                                     StandIns standIns)
    : m_settings(settings), m_uploader(uploader), m_standIns(std::move(standIns))
{}

ClientComposition::~ClientComposition()
{
    // Set only when the program's own settings window was made. The uploader holds a plain pointer
    // to the tester, so it must let go before the members are destroyed.
    if (m_tester)
        m_uploader.setConnectionTester(nullptr);
}

ClientAreas ClientComposition::createAreas(MainWindowHost& host)
{
    const StandIns& use = m_standIns;
    const auto views =
        use.ownTaskViews ? TaskCommandsArea::Views::Own : TaskCommandsArea::Views::Shared;
    ClientAreas areas;
    areas.sidebar =
        use.sidebar ? use.sidebar(host) : std::make_unique<ZeltoSidebarArea>(host, m_settings);
    areas.taskList = use.taskList ? use.taskList(host) : std::make_unique<ZeltoTaskListArea>(host);
    areas.calendar = use.calendar ? use.calendar(host) : std::make_unique<TaskCalendarArea>(host);
    areas.commands =
        use.commands ? use.commands(host) : std::make_unique<TaskCommandsArea>(host, views);
    // The choice depends on whether a maker is set, not on what it returns: a maker that returns
    // null leaves the pane null.
    areas.serverSettings = use.serverSettings ? use.serverSettings(host) : makeServerSettings();
    areas.setupAssistant = use.setupAssistant ? use.setupAssistant(host) : makeSetupAssistant();
    return areas;
}

// The settings window, and the uploader's storage test, which asks about unknown host keys
// over it.
std::unique_ptr<ServerSettingsPanel> ClientComposition::makeServerSettings()
{
    auto window = std::make_unique<ServerSettingsWindowController>(m_uploader, accountSheet());
    // The window comes first because the host key question needs its pointer. Returning the
    // unique_ptr moves ownership but not the window, so that pointer stays good.
    m_tester = std::make_unique<RemoteConnectionTester>(RemoteFileOptions::fromSettings(),
                                                        HostKeyQuestion::asker(window.get()));
    m_uploader.setConnectionTester(m_tester.get());
    return window;
}

std::unique_ptr<ServerSetupAssistant> ClientComposition::makeSetupAssistant()
{
    return std::make_unique<ServerSetupAssistantWindowController>(m_uploader, accountSheet());
}

AccountSheet& ClientComposition::accountSheet()
{
    return m_standIns.accountSheet ? *m_standIns.accountSheet : m_userSheet;
}
