#pragma once

#include "ClientCommandRights.h"

#include <QDateTime>
#include <QList>
#include <QVariantMap>

#include <functional>
#include <optional>

class User;
class ZeltoCategory;
class ZeltoDocument;
class ZeltoTask;
class ZeltoUser;

// Sends the user commands of one logged-in session. Every operation asks the edit rule and the
// server's rights first and sends nothing (and changes nothing locally) when either refuses;
// most changes reach the local copy only with the server's echo. Main thread only.
class TaskCommandSender
{
public:
    using Send = std::function<void(const QVariantMap& command)>;
    using Clock = std::function<QDateTime()>;

    enum class CategoryDeletion
    {
        Nothing, // no category, the uncategorized one, or no right
        Locked,  // one of its tasks is being edited elsewhere: show the alert, send nothing
        Sent,
    };
    enum class TaskDeletion
    {
        Nothing,   // no task, or not the user's to delete
        Cancelled, // the user said no: the selection stays
        Locked,    // confirmed but locked elsewhere: nothing sent, the selection empties
        Sent,      // the selection empties
    };

    // The document and the account are observed and must outlive the sender; the account's
    // comment read marks change here.
    TaskCommandSender(ZeltoDocument& document, User& account, Send send);

    ZeltoDocument& document() const { return m_document; }
    const User& account() const { return m_account; }
    // The rule as it stands now, with the locks this client holds.
    ClientCommandRights rule() const
    {
        return ClientCommandRights(m_account, m_document, m_heldLocks);
    }
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // StartTaskEditing, when the server takes it; the task then counts as locked by this
    // client until sendTaskAndUnlock. The callers apply the edit rule first.
    bool lockTask(const ZeltoTask& task);
    bool holdsLock(quint64 taskID) const { return m_heldLocks.contains(taskID); }
    // The task went from the document: its lock went with it.
    void forgetLock(quint64 taskID) { m_heldLocks.removeAll(taskID); }

    // Categories. A category with ID 0 is new; one the document no longer holds (another
    // member deleted it) sends nothing.
    bool endEditingCategory(const ZeltoCategory& category);
    bool cancelEditingCategory(const ZeltoCategory& category);
    CategoryDeletion deleteCategory(const ZeltoCategory* category);

    // A new task in the selected category and/or for the selected member (0 for none).
    // Answers the member the echo is to assign the task to, or none when nothing was sent.
    std::optional<quint64> addTask(quint64 categoryID, quint64 memberID);

    // `confirmationOn` is the "confirmTaskDeletion" setting; `confirm` asks the user. The task
    // is found by identifier before and after the question: one that another member deleted
    // meanwhile is Nothing.
    TaskDeletion deleteTask(quint64 taskID, bool confirmationOn,
                            const std::function<bool()>& confirm);

    // UpdateTask with a copy whose done flag is inverted; the local task waits for the echo.
    bool toggleTaskState(const ZeltoTask& task);

    // The sent task in its final form: a missing description travels as "".
    static QVariantMap sentForm(const ZeltoTask& task);
    // UpdateTask then EndTaskEditing with the task's form; releases the lock. The update is
    // judged against `serverForm` (the task as it was when the lock was taken) and left out,
    // never the end, when the server would refuse it, so no lock is left behind.
    void sendTaskAndUnlock(const ZeltoTask& task, const QVariantMap& serverForm);

    // Calendar moves: the lock first, then the date with the update and the end.
    bool startMovingTask(const ZeltoTask& task);
    bool moveTaskToDate(ZeltoTask& task, const QDateTime& date);
    // A drag that changed nothing: EndTaskEditing alone, so that no update is stamped or
    // mailed; false when this client holds no lock on the task.
    bool endMovingTask(const ZeltoTask& task);
    // Sidebar drops: the task ends in that category or with that member alone; the local copy
    // changes at once and one UpdateTask follows.
    bool moveTaskToCategory(ZeltoTask& task, ZeltoCategory& category);
    bool moveTaskToMember(ZeltoTask& task, ZeltoUser& member);

    bool sendComment(quint64 taskID, const QString& text);
    // UserReadTaskComment, and now as the account's read date for the task.
    void markCommentsRead(quint64 taskID);

private:
    bool sendIfAccepted(const QString& command, const QVariant& object);
    bool mayMove(const ZeltoTask& task) const;

    ZeltoDocument& m_document;
    User& m_account;
    Send m_send;
    Clock m_clock;
    QList<quint64> m_heldLocks;
};
