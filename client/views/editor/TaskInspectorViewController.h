#pragma once

#include <QWidget>

#include <memory>

class QLineEdit;
class QMenu;
class QToolButton;
class User;
class ZeltoDocument;
class ZeltoTask;
namespace Ui {
class TaskInspectorViewController;
}

// The task editor shown in the inspector area while one task is edited. It changes the
// document's own task in place (values, categories, assignees, tags), so that the sidebar and
// the lists follow at once; the task reaches the server when the edit ends. The task is kept by
// identifier and looked up in the document at each change: once another member has deleted it,
// nothing is changed any more.
class TaskInspectorViewController : public QWidget
{
    Q_OBJECT
public:
    static TaskInspectorViewController& sharedInstance();
    TaskInspectorViewController();
    ~TaskInspectorViewController() override;

    // At the start of an edit: document, task, account; at its end all three with none.
    void setDocument(ZeltoDocument* document);
    void setEditedTask(ZeltoTask* task);
    // The account whose rights apply; the pull-downs need the right to assign.
    void setUser(const User* user);

    quint64 editedTaskID() const { return m_editedTaskID; }
    // The edited task as the document holds it now; none outside an edit or once it is gone.
    ZeltoTask* editedTask() const;
    QLineEdit* titleField() const;
    // The area of the attached documents, hidden while storage is off. Empty here: the
    // documents section puts its view in with setDocumentsSection.
    QWidget* documentsListView() const;
    void setDocumentsSection(QWidget* section);

    // Menu and token actions, also for tests.
    void addCategory(quint64 categoryID);
    void removeCategory(quint64 categoryID);
    void addUser(quint64 memberID);
    void removeUser(quint64 memberID);
    // Names that became tokens of the tag field: those the task does not carry yet are
    // tagged.
    void addTags(const QStringList& names);
    // The tag field's new value: tags missing from it (a token removed) leave the task.
    void setTags(const QStringList& tags);
    // Takes in what a field still holds uncommitted (names typed into the tag field).
    void commitPendingEdits();
    // The edited task changed under the edit (a received update merged into it): the fields,
    // tokens and menus show it again. Only fields whose value differs are set, so a field being
    // typed in keeps its text, cursor and undo history, and so does the tag field's input.
    void showTaskAgain();
    QStringList tagCompletions(const QString& typed) const;
    QMenu* categoryAddMenu() const { return m_categoryAddMenu; }
    QMenu* userAddMenu() const { return m_userAddMenu; }
    // The token menu offered for a category or member token; none without the right.
    QMenu* tokenMenuFor(bool category, quint64 identifier);

signals:
    // Categories, assignees or tags changed: the sidebar is built again.
    void refreshOutlineViewItem();
    // "New Category" was chosen: the main window opens the category sheet.
    void createNewCategory();
    // The edited task changed (0 when the edit ended): the documents section follows.
    void editedTaskChanged(ZeltoDocument* document, quint64 taskID);
    // The same task is shown again (showTaskAgain): the documents section follows.
    void editedTaskShownAgain();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void connectFields();
    void showTask();
    void showValues();
    // The due field shows the time, or the date alone while "No due time" is ticked.
    void showDueTime(bool shown);
    void rebuildMenus();
    void showTokens();
    void showTags();
    bool mayAssign() const;
    void changed();

    std::unique_ptr<Ui::TaskInspectorViewController> m_ui;
    QMenu* m_categoryAddMenu = nullptr;
    QMenu* m_userAddMenu = nullptr;
    QMenu* m_categoryRemoveMenu = nullptr;
    QMenu* m_userRemoveMenu = nullptr;
    ZeltoDocument* m_document = nullptr;
    quint64 m_editedTaskID = 0;
    const User* m_user = nullptr;
    // Set while the fields show a task, so that showing does not write back.
    bool m_showing = false;
    QString m_dueFormatWithTime;
};
