#pragma once

#include <QList>

class User;
class ZeltoTask;
struct TaskUpdateOutcome;

// Where the notification mail plugs into the command paths. Each call comes on the main
// thread once the change is on disk and has been sent on; an implementation sends without
// making the caller wait.
class MailNotifier
{
public:
    virtual ~MailNotifier() = default;

    // A task that AddTasks created, with its members as the sender gave them.
    virtual void taskAdded(const ZeltoTask& task, const User& sender) = 0;
    // The merged task of an UpdateTask, the member list the update gave it, and what the merge
    // found.
    virtual void taskUpdated(const ZeltoTask& task, const QList<quint64>& members,
                             const TaskUpdateOutcome& outcome, const User& sender) = 0;
    // A comment the sender attached to the task.
    virtual void taskCommented(const ZeltoTask& task, const User& sender) = 0;
};
