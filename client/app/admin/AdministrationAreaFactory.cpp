/*
 * Makes the two administration windows itself and passes requests for the other four panes
 * straight to the wrapped factory. Both windows work on the same uploader and account sheet.
 * Making the settings window also creates a connection tester, which is owned here but reached by
 * the uploader through a plain pointer, so the destructor has to take it back.
 */
#include "AdministrationAreaFactory.h"

#include "CalendarArea.h"
#include "DocumentUploader.h"
#include "HostKeyQuestion.h"
#include "RemoteConnectionTester.h"
#include "ServerSettingsWindowController.h"
#include "ServerSetupAssistantWindowController.h"
#include "SidebarArea.h"
#include "TaskCommands.h"
#include "TaskListArea.h"

AdministrationAreaFactory::AdministrationAreaFactory(ClientAreaFactory& others,
                                                     DocumentUploader& uploader,
                                                     AccountSheet& sheet)
    : m_others(others), m_uploader(uploader), m_sheet(sheet)
{}

AdministrationAreaFactory::~AdministrationAreaFactory()
{
    // Set only once createServerSettings() has run. It is unhooked in the body because m_tester
    // itself is destroyed right afterwards.
    if (m_tester)
        m_uploader.setConnectionTester(nullptr);
}

std::unique_ptr<SidebarArea> AdministrationAreaFactory::createSidebar(MainWindowHost& host)
{
    return m_others.createSidebar(host);
}

std::unique_ptr<TaskListArea> AdministrationAreaFactory::createTaskList(MainWindowHost& host)
{
    return m_others.createTaskList(host);
}

std::unique_ptr<CalendarArea> AdministrationAreaFactory::createCalendar(MainWindowHost& host)
{
    return m_others.createCalendar(host);
}

std::unique_ptr<TaskCommands> AdministrationAreaFactory::createTaskCommands(MainWindowHost& host)
{
    return m_others.createTaskCommands(host);
}

std::unique_ptr<ServerSettingsPanel>
AdministrationAreaFactory::createServerSettings(MainWindowHost&)
{
    auto window = std::make_unique<ServerSettingsWindowController>(m_uploader, m_sheet);
    // Host keys are asked over this very window, so each call makes a new tester. The uploader is
    // then pointed at it, because the assignment destroys the one from an earlier call.
    m_tester = std::make_unique<RemoteConnectionTester>(RemoteFileOptions::fromSettings(),
                                                        HostKeyQuestion::asker(window.get()));
    m_uploader.setConnectionTester(m_tester.get());
    return window;
}

std::unique_ptr<ServerSetupAssistant>
AdministrationAreaFactory::createSetupAssistant(MainWindowHost&)
{
    return std::make_unique<ServerSetupAssistantWindowController>(m_uploader, m_sheet);
}
