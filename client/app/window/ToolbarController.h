#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class ClientMainWindow;
class User;
class ZeltoDocument;
class ZeltoTask;

// Applies the toolbar and menu rules to the main window: the connect items, the items and
// menus the account's rights give, the edit and delete items for the selected task, the edit
// state, and menu validation.
class ToolbarController : public QObject
{
    Q_OBJECT
public:
    explicit ToolbarController(ClientMainWindow& window, QObject* parent = nullptr);

    // Connected: "Disconnect from server" and "Disconnect"; otherwise the connect texts.
    void setConnected(bool connected);
    // After a login: the administrator menu, the add-category item, the two task items at
    // their places and the add-task menu item with its separator. None hides them all.
    void applyRights(const User* account);
    // The edit and delete items for the task of the first selected row (none: no task).
    void applySelection(const ZeltoTask* task, const User* account, const ZeltoDocument* document);

    void setAddTaskEnabled(bool enabled);
    void setDeleteTaskEnabled(bool enabled);
    void setEditTaskState(bool editing);
    void setCategoryMenuItemsVisible(bool deleteVisible, bool editVisible);

    // What menu validation reads.
    struct MenuState
    {
        bool connected = false;
        bool taskSelected = false;
        bool categorySelected = false;
    };
    void setMenuStateSource(std::function<MenuState()> source) { m_menuState = std::move(source); }
    // Enables the menu items by the menu rule now; revalidateSoon() does it 0.1 seconds later.
    void validate();
    void revalidateSoon();

private:
    ClientMainWindow& m_window;
    std::function<MenuState()> m_menuState;
    QTimer m_revalidate;
};
