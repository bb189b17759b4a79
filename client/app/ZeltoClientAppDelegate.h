#pragma once

#include "MainWindowHost.h"
#include "ZDAutoUpdater.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

class AlertPresenter;
class HelpPageMenu;
class ClientAreaFactory;
class ClientMainWindow;
class ClientSettings;
class ConnectionController;
class DashboardController;
class DesktopNotifier;
class DocumentUploader;
class KorvelPackageController;
class PasswordKeychain;
class QuickSearchController;
class ReceivedCommandDispatcher;
class RememberedPassword;
class ServerSettingsPanel;
class ServerSetupAssistant;
class StatusMenuController;
class ToolbarController;
class WindowLayout;
class ZeltoTask;

// The client's main controller: composes the main window, its panes and the controllers of
// each concern (connection, toolbar and menus, dashboard, window layout, received commands),
// runs the start-up sequence and is the host the panes report to.
class ZeltoClientAppDelegate : public QObject, public MainWindowHost
{
    Q_OBJECT
public:
    // What the delegate works with; the program gives the real ones, tests their own.
    struct Environment
    {
        ClientSettings* settings = nullptr;
        DocumentUploader* uploader = nullptr;
        AlertPresenter* alerts = nullptr;
        PasswordKeychain* keychain = nullptr;
        ClientAreaFactory* areas = nullptr;
        // Shows the activity lines on the desktop too; none: only in the window.
        DesktopNotifier* notifier = nullptr;
        std::function<void(const QUrl&)> openUrl;
        // What the check-for-update command's own updater works with.
        ZDAutoUpdater::Environment updater;
    };

    explicit ZeltoClientAppDelegate(Environment environment, QObject* parent = nullptr);
    ~ZeltoClientAppDelegate() override;

    // The start-up sequence: defaults, the window, the sidebar, then a connection, the connect
    // sheet or (on the very first launch) neither.
    void applicationDidFinishLaunching();

    ClientMainWindow& window() { return *m_window; }
    ConnectionController& connection() { return *m_connection; }
    KorvelPackageController& korvelPackages() { return *m_korvel; }
    StatusMenuController& statusMenu() { return *m_statusMenu; }
    QuickSearchController& quickSearch() { return *m_quickSearch; }
    RememberedPassword& rememberedPassword() { return *m_password; }

    // The list/calendar switch: 0 the list, any other the calendar's week.
    void switchTaskListView(int segment);
    void about();
    // Makes the controller's own updater on first use and starts its interactive check.
    void checkForUpdate();
    ZDAutoUpdater* autoUpdater() { return m_autoUpdater.get(); }

    // MainWindowHost
    ClientSession& session() override { return *m_session; }
    QWidget* mainWindow() override;
    AlertPresenter& alerts() override { return *m_environment.alerts; }
    SidebarArea& sidebar() override { return *m_sidebar; }
    TaskListArea& taskList() override { return *m_taskList; }
    CalendarArea& calendar() override { return *m_calendar; }
    TaskCommands& commands() override { return *m_commands; }
    void setInspectorView(QWidget* view) override;
    QWidget* inspectorView() const override;
    bool isCalendarShown() const override;
    QList<int> taskSelectionIndexSet() const override;
    void setTaskSelectionIndexSet(const QList<int>& rows) override;
    QList<quint64> selectedTaskIDs() const override { return m_taskSelection; }
    void setAddTaskEnabled(bool enabled) override;
    void setDeleteTaskEnabled(bool enabled) override;
    void setEditTaskState(bool editing) override;
    void setCategoryMenuItemsVisible(bool deleteVisible, bool editVisible) override;
    void revalidateToolbarSoon() override;
    void startNetworkIndicator() override;
    void setDashboardCounts(qint64 open, qint64 done) override;
    void setOverallProgress(double fraction) override;
    void updateCommentStatus() override;
    void addReceivedCommandObserver(ReceivedCommandObserver* observer) override;
    void removeReceivedCommandObserver(ReceivedCommandObserver* observer) override;

private:
    void connectActions();
    void stopNetworkIndicator();
    void keychainUnavailable();
    // The list's rows changed: the selection keeps the tasks the list still shows.
    void taskRowsChanged();
    ZeltoTask* firstSelectedTask() const;

    Environment m_environment;
    std::unique_ptr<ClientSession> m_session;
    std::unique_ptr<ClientMainWindow> m_window;
    std::unique_ptr<SidebarArea> m_sidebar;
    std::unique_ptr<TaskListArea> m_taskList;
    std::unique_ptr<CalendarArea> m_calendar;
    std::unique_ptr<TaskCommands> m_commands;
    std::unique_ptr<ServerSettingsPanel> m_serverSettings;
    std::unique_ptr<ServerSetupAssistant> m_setupAssistant;
    std::unique_ptr<RememberedPassword> m_password;
    std::unique_ptr<ToolbarController> m_toolbar;
    std::unique_ptr<DashboardController> m_dashboard;
    std::unique_ptr<WindowLayout> m_layout;
    std::unique_ptr<ReceivedCommandDispatcher> m_dispatcher;
    std::unique_ptr<ConnectionController> m_connection;
    // After the dispatcher they observe, so that they go first.
    std::unique_ptr<KorvelPackageController> m_korvel;
    std::unique_ptr<StatusMenuController> m_statusMenu;
    std::unique_ptr<HelpPageMenu> m_helpMenu;
    std::unique_ptr<QuickSearchController> m_quickSearch;
    // The selected tasks' identifiers, in row order.
    QList<quint64> m_taskSelection;
    std::unique_ptr<ZDAutoUpdater> m_autoUpdater;
};
