#include "ZeltoClientAppDelegate.h"

#include "AboutWindow.h"
#include "AlertPresenter.h"
#include "CalendarArea.h"
#include "ClientAreaFactory.h"
#include "ClientMainWindow.h"
#include "ClientService.h"
#include "ClientSession.h"
#include "ClientSettings.h"
#include "ConnectionController.h"
#include "DashboardController.h"
#include "HelpPageMenu.h"
#include "KorvelPackageController.h"
#include "Localization.h"
#include "QuickSearchController.h"
#include "ReceivedCommandDispatcher.h"
#include "RememberedPassword.h"
#include "ServerSettingsPanel.h"
#include "ServerSetupAssistant.h"
#include "SidebarArea.h"
#include "StatusMenuController.h"
#include "TaskCommands.h"
#include "TaskListArea.h"
#include "ToolbarController.h"
#include "ui_ClientMainWindow.h"
#include "UnreadComments.h"
#include "WhiteSpinningProgressIndicator.h"
#include "WindowLayout.h"
#include "ZeltoDocument.h"

#include <QCoreApplication>
#include <QToolButton>

using Localization::localizedString;

ZeltoClientAppDelegate::ZeltoClientAppDelegate(Environment environment, QObject* parent)
    : QObject(parent), m_environment(std::move(environment)),
      m_session(std::make_unique<ClientSession>()), m_window(std::make_unique<ClientMainWindow>())
{
    ClientAreas areas = m_environment.areas->createAreas(*this);
    m_sidebar = std::move(areas.sidebar);
    m_taskList = std::move(areas.taskList);
    m_calendar = std::move(areas.calendar);
    m_commands = std::move(areas.commands);
    m_serverSettings = std::move(areas.serverSettings);
    m_setupAssistant = std::move(areas.setupAssistant);
    m_window->ui().sourceListLayout->addWidget(m_sidebar.get());

    m_password = std::make_unique<RememberedPassword>(*m_environment.keychain);
    connect(m_password.get(), &RememberedPassword::keychainUnavailable, this,
            &ZeltoClientAppDelegate::keychainUnavailable);
    m_toolbar = std::make_unique<ToolbarController>(*m_window);
    m_toolbar->setMenuStateSource([this] {
        ToolbarController::MenuState state;
        state.connected = m_session->clientService() != nullptr;
        state.taskSelected = firstSelectedTask() != nullptr;
        state.categorySelected = m_sidebar->sourceViewSelectedCategory() != nullptr;
        return state;
    });
    m_dashboard = std::make_unique<DashboardController>(
        m_window->dashboard(), *m_environment.settings, nullptr, m_environment.notifier);
    m_layout = std::make_unique<WindowLayout>(*m_window, *m_taskList, *m_calendar);
    m_dispatcher = std::make_unique<ReceivedCommandDispatcher>(
        *this, *m_dashboard, m_serverSettings.get(), [this] { stopNetworkIndicator(); });

    ConnectionController::Collaborators with;
    with.host = this;
    with.window = m_window.get();
    with.settings = m_environment.settings;
    with.password = m_password.get();
    with.uploader = m_environment.uploader;
    with.toolbar = m_toolbar.get();
    with.dashboard = m_dashboard.get();
    with.layout = m_layout.get();
    with.serverSettings = m_serverSettings.get();
    with.setupAssistant = m_setupAssistant.get();
    with.stopNetworkIndicator = [this] {
        stopNetworkIndicator();
    };
    with.receivedCommand = [this](const QVariantMap& command) {
        m_dispatcher->dispatch(command);
    };
    m_connection = std::make_unique<ConnectionController>(std::move(with));
    Ui::ClientMainWindow& ui = m_window->ui();
    m_korvel = std::make_unique<KorvelPackageController>(*this, *ui.taskMenu);
    m_statusMenu =
        std::make_unique<StatusMenuController>(*this, *m_environment.settings, *ui.viewMenu);
    // Decided before the launch registers the defaults: the very first launch has no status
    // item, the next ones have it unless the user switched it off.
    m_statusMenu->switchStatusMenuState();
    m_quickSearch = std::make_unique<QuickSearchController>(*this, m_window->searchField());
    connect(m_taskList.get(), &TaskListArea::rowsChanged, this,
            &ZeltoClientAppDelegate::taskRowsChanged);
    connectActions();
    stopNetworkIndicator();
}

ZeltoClientAppDelegate::~ZeltoClientAppDelegate()
{
    // The panes go before the window that holds them, and the service before its delegate.
    // The commands go first, while the dispatcher they observe and the service are there.
    m_commands.reset();
    m_connection.reset();
    m_session->setClientService(nullptr);
    // Panes unregister from the received-command dispatcher as they go: they go while it lives.
    m_sidebar.reset();
    m_taskList.reset();
    m_calendar.reset();
}

void ZeltoClientAppDelegate::connectActions()
{
    Ui::ClientMainWindow& ui = m_window->ui();
    ConnectionController* connection = m_connection.get();
    connect(ui.connectItem, &QAction::triggered, connection,
            &ConnectionController::showConnectSheet);
    connect(ui.connectMenuItem, &QAction::triggered, connection,
            &ConnectionController::showConnectSheet);
    connect(ui.resetServerAction, &QAction::triggered, connection,
            &ConnectionController::resetServerSetup);
    connect(ui.serverSettingsAction, &QAction::triggered, connection,
            &ConnectionController::showServerSettings);
    connect(ui.addTaskItem, &QAction::triggered, this, [this] { m_commands->addTask(); });
    connect(ui.specialMenuAddTask, &QAction::triggered, this, [this] { m_commands->addTask(); });
    connect(ui.deleteTaskItem, &QAction::triggered, this,
            [this] { m_commands->removeSelectedTask(); });
    connect(ui.deleteTaskMenuItem, &QAction::triggered, this,
            [this] { m_commands->removeSelectedTask(); });
    connect(ui.editTaskItem, &QAction::triggered, this, [this] { m_commands->editSelectedTask(); });
    connect(ui.editTaskMenuItem, &QAction::triggered, this,
            [this] { m_commands->editSelectedTask(); });
    connect(ui.addCategoryMenuItem, &QAction::triggered, this,
            [this] { m_commands->addCategory(); });
    connect(ui.deleteCategoryMenuItem, &QAction::triggered, this,
            [this] { m_commands->deleteCategory(); });
    connect(ui.printAction, &QAction::triggered, this, [this] { m_commands->print(); });
    connect(&m_window->listSegment(), &QToolButton::clicked, this,
            [this] { switchTaskListView(0); });
    connect(&m_window->calendarSegment(), &QToolButton::clicked, this,
            [this] { switchTaskListView(1); });
    connect(ui.showListAction, &QAction::triggered, this, [this] { switchTaskListView(0); });
    connect(ui.showCalendarAction, &QAction::triggered, this, [this] { switchTaskListView(1); });
    connect(ui.aboutAction, &QAction::triggered, this, &ZeltoClientAppDelegate::about);
    connect(ui.checkForUpdateItem, &QAction::triggered, this,
            &ZeltoClientAppDelegate::checkForUpdate);
    connect(ui.quitAction, &QAction::triggered, qApp, &QCoreApplication::quit);
    connect(m_window.get(), &ClientMainWindow::closeRequested, qApp, &QCoreApplication::quit);
    const QList<QAction*> helpActions{ui.zeltoClientPageAction, ui.documentationAction,
                                      ui.siblingProductAction, ui.faqAction, ui.communityAction};
    QList<HelpPageMenu::Item> helpItems;
    for (int n = 0; n < helpActions.size(); ++n)
        helpItems.append({helpActions[n], ClientSettings::helpPageKeys()[n]});
    ClientSettings* settings = m_environment.settings;
    m_helpMenu = std::make_unique<HelpPageMenu>(
        *ui.helpMenu, helpItems,
        [settings](const QString& key) { return settings->stringValue(key); },
        m_environment.openUrl);
}

void ZeltoClientAppDelegate::applicationDidFinishLaunching()
{
    ClientSettings& settings = *m_environment.settings;
    // Read before the defaults are written: on the very first launch there is no sheet.
    const bool laterLaunch = settings.boolValue(QStringLiteral("noFirstLaunch"));
    settings.registerDefaults();

    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_window->setFocus();

    m_sidebar->refreshOutlineViewItem();
    m_helpMenu->refresh();

    m_password->load();
    if (settings.boolValue(QStringLiteral("connectAtLaunch"))) {
        // The login needs the remembered password: it starts once the keychain answered.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(m_password.get(), &RememberedPassword::loaded, this, [this, once] {
            disconnect(*once);
            m_connection->connectToServer();
        });
    } else if (laterLaunch) {
        m_connection->showConnectSheet();
    }
    settings.setValue(QStringLiteral("noFirstLaunch"), true);
}

QWidget* ZeltoClientAppDelegate::mainWindow()
{
    return m_window.get();
}

void ZeltoClientAppDelegate::setInspectorView(QWidget* view)
{
    m_layout->setInspectorView(view);
}

QWidget* ZeltoClientAppDelegate::inspectorView() const
{
    return m_layout->inspectorView();
}

bool ZeltoClientAppDelegate::isCalendarShown() const
{
    return m_layout->isCalendarShown();
}

QList<int> ZeltoClientAppDelegate::taskSelectionIndexSet() const
{
    const ZeltoDocument* document = m_session->document();
    QList<int> rows;
    for (quint64 identifier : m_taskSelection) {
        const int row = document ? m_taskList->indexForTask(document->taskForID(identifier)) : -1;
        if (row >= 0)
            rows.append(row);
    }
    return rows;
}

ZeltoTask* ZeltoClientAppDelegate::firstSelectedTask() const
{
    const ZeltoDocument* document = m_session->document();
    return document && !m_taskSelection.isEmpty() ? document->taskForID(m_taskSelection.first())
                                                  : nullptr;
}

void ZeltoClientAppDelegate::setTaskSelectionIndexSet(const QList<int>& rows)
{
    QList<quint64> identifiers;
    for (int row : rows) {
        if (const ZeltoTask* task = m_taskList->taskAtRow(row))
            identifiers.append(task->ID());
    }
    const bool changed = identifiers != m_taskSelection;
    m_taskSelection = identifiers;
    if (changed)
        m_taskList->selectRows(taskSelectionIndexSet());
    ZeltoTask* task = firstSelectedTask();
    m_toolbar->applySelection(task, m_session->user(), m_session->document());
    if (!task) {
        m_commands->endTaskEditing();
        m_layout->setInspectorView(nullptr);
    }
}

void ZeltoClientAppDelegate::taskRowsChanged()
{
    // The list showed the selection again by identifier; a task it no longer shows (deleted,
    // or gone from the sidebar's choice) leaves. A running edit goes on: the editor keeps the
    // toolbar until it ends.
    const ZeltoDocument* document = m_session->document();
    QList<quint64> shown;
    for (quint64 identifier : std::as_const(m_taskSelection)) {
        if (document && m_taskList->indexForTask(document->taskForID(identifier)) >= 0)
            shown.append(identifier);
    }
    if (shown == m_taskSelection)
        return;
    m_taskSelection = shown;
    if (m_commands->editedTaskID() == 0)
        m_toolbar->applySelection(firstSelectedTask(), m_session->user(), m_session->document());
}

void ZeltoClientAppDelegate::switchTaskListView(int segment)
{
    m_commands->endTaskEditing();
    const bool calendar = segment != 0;
    if (calendar) {
        m_calendar->setViewMode(1);
        m_layout->setListView(*m_calendar);
    } else {
        m_layout->setListView(*m_taskList);
    }
    m_layout->showSegmentImages(calendar);
    setTaskSelectionIndexSet({});
    m_calendar->clearSelectedObject();
    m_sidebar->outlineViewSelectionDidChange();
}

void ZeltoClientAppDelegate::setAddTaskEnabled(bool enabled)
{
    m_toolbar->setAddTaskEnabled(enabled);
}

void ZeltoClientAppDelegate::setDeleteTaskEnabled(bool enabled)
{
    m_toolbar->setDeleteTaskEnabled(enabled);
}

void ZeltoClientAppDelegate::setEditTaskState(bool editing)
{
    m_toolbar->setEditTaskState(editing);
}

void ZeltoClientAppDelegate::setCategoryMenuItemsVisible(bool deleteVisible, bool editVisible)
{
    m_toolbar->setCategoryMenuItemsVisible(deleteVisible, editVisible);
}

void ZeltoClientAppDelegate::revalidateToolbarSoon()
{
    m_toolbar->revalidateSoon();
}

void ZeltoClientAppDelegate::startNetworkIndicator()
{
    m_window->networkIndicator().startAnimation();
    m_window->toolbarItem(QStringLiteral("networkIndicatorItem"))->setVisible(true);
}

void ZeltoClientAppDelegate::stopNetworkIndicator()
{
    m_window->networkIndicator().stopAnimation();
    m_window->toolbarItem(QStringLiteral("networkIndicatorItem"))->setVisible(false);
}

void ZeltoClientAppDelegate::setDashboardCounts(qint64 open, qint64 done)
{
    m_dashboard->setCounts(open, done);
}

void ZeltoClientAppDelegate::setOverallProgress(double fraction)
{
    m_dashboard->setOverallProgress(fraction);
}

void ZeltoClientAppDelegate::updateCommentStatus()
{
    const User* account = m_session->user();
    const ZeltoDocument* document = m_session->document();
    m_dashboard->setUnreadCount(account && document ? UnreadComments::count(*account, *document)
                                                    : 0);
}

void ZeltoClientAppDelegate::addReceivedCommandObserver(ReceivedCommandObserver* observer)
{
    m_dispatcher->addObserver(observer);
}

void ZeltoClientAppDelegate::removeReceivedCommandObserver(ReceivedCommandObserver* observer)
{
    m_dispatcher->removeObserver(observer);
}

void ZeltoClientAppDelegate::about()
{
    auto* window = new AboutWindow(m_window.get());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->move(m_window->frameGeometry().center() - window->rect().center());
    window->raise();
    window->activateWindow();
}

void ZeltoClientAppDelegate::keychainUnavailable()
{
    m_environment.alerts->inform(
        localizedString(QStringLiteral("No keychain")),
        localizedString(QStringLiteral("No keychain service runs in this session, so ZeltoClient "
                                       "cannot remember your password. Type it at each login.")),
        localizedString(QStringLiteral("OK")));
}

void ZeltoClientAppDelegate::checkForUpdate()
{
    if (!m_autoUpdater) {
        ZDAutoUpdater::Environment environment = m_environment.updater;
        environment.parentWindow = m_window.get();
        m_autoUpdater = std::make_unique<ZDAutoUpdater>(std::move(environment));
    }
    m_autoUpdater->checkForUpdates();
}
