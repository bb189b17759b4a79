#pragma once

class TaskCommandSender;
class ZeltoTask;

#include <QVariantMap>

// The one task edit of the client: StartTaskEditing when it begins, the editor changing the
// local task in place meanwhile, and UpdateTask with EndTaskEditing when it ends. At most one
// edit runs; ending it in any way always sends the end, so no task stays locked elsewhere.
class TaskEditCycle
{
public:
    enum class Origin
    {
        User,    // toolbar, menu, double click: the edit rule applies
        NewTask, // the editor opening on the task this client just created
    };

    // The sender is observed and must outlive the cycle.
    explicit TaskEditCycle(TaskCommandSender& sender) : m_sender(sender) {}

    bool isEditing() const { return m_editedTaskID != 0; }
    quint64 editedTaskID() const { return m_editedTaskID; }
    // The document's own task object, or none (also when the task was deleted meanwhile).
    ZeltoTask* editedTask() const;
    // The edited task as the server holds it; empty while no edit runs.
    QVariantMap serverForm() const { return isEditing() ? m_serverForm : QVariantMap(); }
    // A received update of the edited task: the server holds this form now. Another task's
    // form changes nothing.
    void serverTaskChanged(const QVariantMap& form);

    // Sends StartTaskEditing and makes the task the edited one. Refused (nothing sent) while
    // an edit runs, for a locked task, and for a task the user may not edit; a task the user
    // just created counts as theirs, as the server counts it.
    bool start(ZeltoTask& task, Origin origin);
    // Sends the task and its end; answers the task that was edited (none when no edit ran or
    // the task is gone). The caller then shows the task's information, which marks it read.
    ZeltoTask* end();

private:
    TaskCommandSender& m_sender;
    quint64 m_editedTaskID = 0;
    // The task as the server holds it while the editor changes the local one.
    QVariantMap m_serverForm;
};
