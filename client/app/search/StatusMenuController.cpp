/*
 * Builds a tray menu and a checkable settings item, and creates or destroys the tray icon to
 * follow the stored setting. The constructor makes the menu but no icon; that is left to
 * switchStatusMenuState(), which reads the setting and brings both the check mark and the icon in
 * line with it. The menu lives as long as the controller and is reused each time the icon is made
 * again. Its entries bring the main window forward first and then act through the host's sidebar
 * and commands.
 */
#include "StatusMenuController.h"

#include "ClientSettings.h"
#include "Localization.h"
#include "MainWindowHost.h"
#include "SidebarArea.h"
#include "TaskCommands.h"

#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QSignalBlocker>
#include <QSystemTrayIcon>

using Localization::localizedString;

namespace {

// The place in this array is the tag passed to statusMenuShowCategory(), so moving a title changes
// which list its entry opens. kFocusCount has to match the number of titles.
const char* const kFocusTitles[] = {"Late",    "Today",       "Upcoming", "Priorities",
                                    "Flagged", "No deadline", "Completed"};
constexpr int kFocusCount = 7;

// The text is a localization key and the name an object name; both are read as Latin-1. The action
// belongs to the menu.
QAction* addItem(QMenu& menu, const char* text, const char* name)
{
    QAction* action = menu.addAction(localizedString(QString::fromLatin1(text)));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

StatusMenuController::StatusMenuController(MainWindowHost& host, ClientSettings& settings,
                                           QMenu& settingMenu, QObject* parent)
    : QObject(parent), m_host(host), m_settings(settings), m_statusMenu(std::make_unique<QMenu>())
{
    settingMenu.addSeparator();
    m_settingAction = addItem(settingMenu, "Quick Menu in Status Bar", "activateQuickMenuAction");
    m_settingAction->setCheckable(true);
    // Set before the signal is connected, so that loading the stored value neither writes it back
    // nor switches the icon.
    m_settingAction->setChecked(m_settings.boolValue(QStringLiteral("activateQuickMenu")));
    connect(m_settingAction, &QAction::toggled, this, [this](bool on) {
        // The setting is stored first because switchStatusMenuState() reads it from there, not
        // from the action.
        m_settings.setValue(QStringLiteral("activateQuickMenu"), on);
        switchStatusMenuState();
    });

    m_statusMenu->setObjectName(QStringLiteral("statusMenu"));
    m_statusMenu->setAccessibleName(localizedString(QStringLiteral("Quick menu")));
    connect(addItem(*m_statusMenu, "Show ZeltoClient", "statusMenuShowMainWindow"),
            &QAction::triggered, this, &StatusMenuController::statusMenuShowMainWindow);
    connect(addItem(*m_statusMenu, "New Task", "statusMenuCreateNewTask"), &QAction::triggered,
            this, &StatusMenuController::statusMenuCreateNewTask);
    m_statusMenu->addSeparator();
    for (int tag = 0; tag < kFocusCount; ++tag) {
        QAction* item = addItem(*m_statusMenu, kFocusTitles[tag], "statusMenuShowCategory");
        // Replaces the shared name given by addItem(), so each entry has its own, from
        // statusMenuShowCategory0 to statusMenuShowCategory6.
        item->setObjectName(QStringLiteral("statusMenuShowCategory%1").arg(tag));
        item->setData(tag);
        connect(item, &QAction::triggered, this, [this, tag] { statusMenuShowCategory(tag); });
    }
}

StatusMenuController::~StatusMenuController() = default;

void StatusMenuController::switchStatusMenuState()
{
    const bool on = m_settings.boolValue(QStringLiteral("activateQuickMenu"));
    if (m_settingAction->isChecked() != on) {
        // Without the blocker, toggled would store the setting again and call this method from
        // within itself.
        const QSignalBlocker quiet(m_settingAction);
        m_settingAction->setChecked(on);
    }
    if (on && !m_statusItem) {
        QIcon icon(QStringLiteral(":/icons/status-menu.svg"));
        // As a mask, the icon can be recoloured by macOS to suit a light or dark menu bar.
        icon.setIsMask(true);
        m_statusItem = std::make_unique<QSystemTrayIcon>(icon);
        m_statusItem->setObjectName(QStringLiteral("statusItem"));
        m_statusItem->setToolTip(QStringLiteral("ZeltoClient"));
        // The tray icon does not take ownership of the menu, so the menu must outlive it and
        // survives the reset below.
        m_statusItem->setContextMenu(m_statusMenu.get());
        // A left click opens the menu too, as a menu-bar item does.
        connect(m_statusItem.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger)
                        m_statusMenu->popup(QCursor::pos());
                });
        m_statusItem->show();
    } else if (!on && m_statusItem) {
        m_statusItem->hide();
        m_statusItem.reset();
    }
}

void StatusMenuController::statusMenuShowMainWindow()
{
    QWidget* window = m_host.mainWindow();
    window->show();
    window->raise();
    window->activateWindow();
}

void StatusMenuController::statusMenuCreateNewTask()
{
    statusMenuShowMainWindow();
    m_host.sidebar().selectRow(1);
    m_host.commands().addTask();
}

void StatusMenuController::statusMenuShowCategory(int tag)
{
    statusMenuShowMainWindow();
    // A negative row means the sidebar has no row for this tag: the window still comes forward,
    // but the selection stays as it was.
    const int row = m_host.sidebar().focusRow(tag);
    if (row >= 0)
        m_host.sidebar().selectRow(row);
}
