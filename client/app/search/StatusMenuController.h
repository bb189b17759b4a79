#pragma once

#include <QObject>

#include <memory>

class ClientSettings;
class MainWindowHost;
class QAction;
class QMenu;
class QSystemTrayIcon;

// The optional status-bar item (a tray icon) and its menu: bring the main window forward,
// start a new task in the first category, or open one of the sidebar's focus lists. The item
// exists while the setting "activateQuickMenu" is on.
class StatusMenuController : public QObject
{
    Q_OBJECT
public:
    // Adds the checkable item that turns the setting on and off to `settingMenu`.
    StatusMenuController(MainWindowHost& host, ClientSettings& settings, QMenu& settingMenu,
                         QObject* parent = nullptr);
    ~StatusMenuController() override;

    // Creates the item when the setting is on and there is none, removes it when the setting
    // is off; otherwise nothing changes.
    void switchStatusMenuState();
    QSystemTrayIcon* statusItem() const { return m_statusItem.get(); }
    QMenu& statusMenu() { return *m_statusMenu; }
    QAction& settingAction() { return *m_settingAction; }

    void statusMenuShowMainWindow();
    void statusMenuCreateNewTask();
    // `tag` names a focus row: 0 Late, 1 Today, 2 Upcoming, 3 Priorities, 4 Flagged,
    // 5 No deadline, 6 Completed.
    void statusMenuShowCategory(int tag);

private:
    MainWindowHost& m_host;
    ClientSettings& m_settings;
    std::unique_ptr<QMenu> m_statusMenu;
    std::unique_ptr<QSystemTrayIcon> m_statusItem;
    QAction* m_settingAction;
};
