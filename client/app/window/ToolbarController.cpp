/*
 * Carries connection, rights, selection and edit state into the window's actions, taking most of
 * the decisions from ToolbarRules. The constructor starts from the disconnected state, with no
 * account and no task, so later calls only report changes. Menu validation works the other way
 * round: validate() pulls a fresh state from the callback given to setMenuStateSource, either
 * directly, as a menu opens, or once shortly after revalidateSoon().
 */
#include "ToolbarController.h"

#include "ClientMainWindow.h"

#include "ClientIcons.h"
#include "Localization.h"
#include "ToolbarRules.h"
#include "ui_ClientMainWindow.h"
#include "User.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

using Localization::localizedString;

ToolbarController::ToolbarController(ClientMainWindow& window, QObject* parent)
    : QObject(parent), m_window(window)
{
    m_revalidate.setSingleShot(true);
    m_revalidate.setInterval(100);
    connect(&m_revalidate, &QTimer::timeout, this, &ToolbarController::validate);
    // The menus are looked up once here; a menu added to the window later does not start a
    // validation by opening.
    for (QMenu* menu : m_window.findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, &ToolbarController::validate);
    applyRights(nullptr);
    // This ends in validate() while no state source is set, so the menu's edit item starts
    // disabled.
    applySelection(nullptr, nullptr, nullptr);
    setConnected(false);
}

void ToolbarController::setConnected(bool connected)
{
    Ui::ClientMainWindow& ui = m_window.ui();
    ui.connectMenuItem->setText(localizedString(connected
                                                    ? QStringLiteral("Disconnect from server")
                                                    : QStringLiteral("Connect to Server...")));
    ui.connectItem->setText(
        localizedString(connected ? QStringLiteral("Disconnect") : QStringLiteral("Connect")));
    ui.connectItem->setIcon(clientIcon(connected ? "bt_disconnect" : "bt_connect"));
}

void ToolbarController::applyRights(const User* account)
{
    Ui::ClientMainWindow& ui = m_window.ui();
    const ToolbarRules::MenuVisibility menus = ToolbarRules::menusFor(account);
    ui.adminMenu->menuAction()->setVisible(menus.adminMenu);
    ui.addCategoryMenuItem->setVisible(menus.addCategory);
    ui.specialMenuAddTask->setVisible(menus.addTask);
    m_window.specialMenuAddTaskSeparator()->setVisible(menus.addTask);
    if (account)
        m_window.setToolbarItems(ToolbarRules::itemsForRights(
            m_window.toolbarItemIdentifiers(), account->canAddTask(), account->canDeleteTask()));
    // A login leaves these two items as they are; only a missing account hides them here.
    if (!account)
        setCategoryMenuItemsVisible(false, false);
}

void ToolbarController::applySelection(const ZeltoTask* task, const User* account,
                                       const ZeltoDocument* document)
{
    ToolbarRules::SelectionState state;
    // All three are needed for a decision; with one missing, the default state disables both
    // items.
    if (task && account && document)
        state = ToolbarRules::forSelectedTask(task, *account, *document);
    m_window.ui().editTaskItem->setEnabled(state.editEnabled);
    setDeleteTaskEnabled(state.deleteEnabled);
    // Only an empty selection resets the edit look. With a task selected it stays as it was, so
    // refreshing the selection during an edit does not end that look.
    if (!task)
        setEditTaskState(false);
    // The menu's edit item is not set from editEnabled above; it follows the menu rule.
    validate();
}

void ToolbarController::setAddTaskEnabled(bool enabled)
{
    m_window.ui().addTaskItem->setEnabled(enabled);
    m_window.ui().specialMenuAddTask->setEnabled(enabled);
}

void ToolbarController::setDeleteTaskEnabled(bool enabled)
{
    m_window.ui().deleteTaskItem->setEnabled(enabled);
    m_window.ui().deleteTaskMenuItem->setEnabled(enabled);
}

void ToolbarController::setEditTaskState(bool editing)
{
    Ui::ClientMainWindow& ui = m_window.ui();
    ui.editTaskItem->setIcon(clientIcon(editing ? "bt_inspector_on" : "bt_inspector"));
    // Checkable must come before checked when an edit starts, since only a checkable action can be
    // checked.
    ui.editTaskItem->setCheckable(editing);
    ui.editTaskItem->setChecked(editing);
    ui.editTaskMenuItem->setText(localizedString(editing ? QStringLiteral("End Task Editing")
                                                         : QStringLiteral("Edit Task...")));
    // The category commands wait while a task is edited: the editor's category list would
    // lose the category it shows.
    for (QAction* category :
         {ui.addCategoryMenuItem, ui.editCategoryMenuItem, ui.deleteCategoryMenuItem})
        category->setEnabled(!editing);
}

void ToolbarController::setCategoryMenuItemsVisible(bool deleteVisible, bool editVisible)
{
    m_window.ui().deleteCategoryMenuItem->setVisible(deleteVisible);
    m_window.ui().editCategoryMenuItem->setVisible(editVisible);
}

void ToolbarController::validate()
{
    // Without a source everything counts as false: not connected, nothing selected.
    const MenuState state = m_menuState ? m_menuState() : MenuState();
    m_window.ui().editTaskMenuItem->setEnabled(
        ToolbarRules::menuItemEnabled(ToolbarRules::MenuItem::EditTask, state.connected,
                                      state.taskSelected, state.categorySelected));
}

void ToolbarController::revalidateSoon()
{
    // A running timer is not restarted, so a burst shares one validation: calls at 0, 40 and 90 ms
    // validate once at about 100 ms. Restarting would let steady calls put it off without end.
    if (!m_revalidate.isActive())
        m_revalidate.start();
}
