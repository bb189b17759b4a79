/*
 * Checks operations against the rights rule and hands accepted commands to the send callback. The
 * rule is built anew for each operation from the account, the document and the held locks, so a
 * change in these counts at the next one. Most operations leave the document to the server's echo,
 * while moves to a date, category or member change it here. A lock recorded by lockTask stays
 * listed until an ending operation or forgetLock takes it out.
 */
#include "TaskCommandSender.h"

#include "DictionaryValues.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"
#include "User.h"
#include "ZeltoDocument.h"

namespace {

const QString kCategories = QStringLiteral("categories");
const QString kUsers = QStringLiteral("users");
const QString kDescription = QStringLiteral("description");

} // namespace

TaskCommandSender::TaskCommandSender(ZeltoDocument& document, User& account, Send send)
    : m_document(document), m_account(account), m_send(std::move(send)),
      m_clock([] { return QDateTime::currentDateTime(); })
{}

bool TaskCommandSender::lockTask(const ZeltoTask& task)
{
    // A lock already held is refused, so an identifier is listed once. It is recorded only after
    // the command went out; otherwise this client would count on a lock it never asked for.
    if (holdsLock(task.ID()) || !sendIfAccepted(kZDZeltoProtocol_StartTaskEditing, task.ID()))
        return false;
    m_heldLocks.append(task.ID());
    return true;
}

// True means that the command was handed to the callback, not that the server has carried it out.
bool TaskCommandSender::sendIfAccepted(const QString& command, const QVariant& object)
{
    if (!rule().serverAccepts(command, object))
        return false;
    m_send(makeUserCommand(command, object));
    return true;
}

bool TaskCommandSender::endEditingCategory(const ZeltoCategory& category)
{
    // A new category travels as its bare title, an existing one as its dictionary form.
    if (category.ID() == 0)
        return sendIfAccepted(kZDZeltoProtocol_AddCategory, category.title());
    if (!m_document.categoryForID(category.ID()))
        return false;
    return sendIfAccepted(kZDZeltoProtocol_UpdateCategory, category.toDictionnary());
}

bool TaskCommandSender::cancelEditingCategory(const ZeltoCategory& category)
{
    if (category.ID() == 0 || !m_document.categoryForID(category.ID()))
        return false;
    return sendIfAccepted(kZDZeltoProtocol_EndCategoryEditing, category.toDictionnary());
}

TaskCommandSender::CategoryDeletion TaskCommandSender::deleteCategory(const ZeltoCategory* category)
{
    if (!category || category == m_document.uncategorizedTasks())
        return CategoryDeletion::Nothing;
    // One locked task stops the whole deletion. Identifiers that the document cannot resolve are
    // passed over.
    for (quint64 taskID : category->tasks()) {
        const ZeltoTask* task = m_document.taskForID(taskID);
        if (task && ClientCommandRights::isLocked(*task))
            return CategoryDeletion::Locked;
    }
    return sendIfAccepted(kZDZeltoProtocol_DeleteCategory, category->ID())
               ? CategoryDeletion::Sent
               : CategoryDeletion::Nothing;
}

std::optional<quint64> TaskCommandSender::addTask(quint64 categoryID, quint64 memberID)
{
    const ClientCommandRights rules = rule();
    if (!rules.has(kUserRightsCanAddTask))
        return std::nullopt;
    const ZeltoCategory* category = m_document.categoryForID(categoryID);
    const ZeltoUser* member = m_document.userForID(memberID);
    // An identifier that finds nothing counts as not given; either a category or a member is
    // enough.
    if (!category && !member)
        return std::nullopt;
    // This task lives only until the return and serves to produce the dictionary form. It never
    // enters the document, which gets the task with the echo.
    ZeltoTask task;
    // The task side only: the server links both sides.
    if (category)
        task._addToCategory(*category);
    const QVariantList tasks{task.toDictionnary()};
    if (!sendIfAccepted(kZDZeltoProtocol_AddTasks, tasks))
        return std::nullopt;
    // The chosen member is not part of the sent form, so the caller has to keep this answer until
    // the echo. Category 5 with member 0 answers the account's own member; category 0 with an
    // existing member 7 answers 7.
    return member ? member->ID() : rules.ownMemberID();
}

TaskCommandSender::TaskDeletion TaskCommandSender::deleteTask(quint64 taskID, bool confirmationOn,
                                                              const std::function<bool()>& confirm)
{
    const ZeltoTask* task = m_document.taskForID(taskID);
    if (!task)
        return TaskDeletion::Nothing;
    const ClientCommandRights rules = rule();
    // Ownership and the delete right are tested before the question, the lock only after it: a
    // locked task thus answers Locked instead of Nothing, and a lock that arrives during the
    // question still counts.
    if (rules.isForeign(*task) || !rules.has(kUserRightsCanDeleteTask))
        return TaskDeletion::Nothing;
    if (confirmationOn && !confirm())
        return TaskDeletion::Cancelled;
    // The question let received commands in: the task may have gone meanwhile.
    task = m_document.taskForID(taskID);
    if (!task)
        return TaskDeletion::Nothing;
    if (ClientCommandRights::isLocked(*task))
        return TaskDeletion::Locked;
    // A refusal at this point answers Locked too, so the caller treats both alike.
    return sendIfAccepted(kZDZeltoProtocol_DeleteTask, task->ID()) ? TaskDeletion::Sent
                                                                   : TaskDeletion::Locked;
}

bool TaskCommandSender::toggleTaskState(const ZeltoTask& task)
{
    if (!rule().mayEdit(task))
        return false;
    // The flag is inverted on a copy, so a refused command leaves the local task as it was.
    const std::unique_ptr<ZeltoTask> toggled = task.copy();
    toggled->setDone(!task.done());
    return sendIfAccepted(kZDZeltoProtocol_UpdateTask, toggled->toDictionnary());
}

QVariantMap TaskCommandSender::sentForm(const ZeltoTask& task)
{
    QVariantMap form = task.toDictionnary();
    // The type is tested, not just the presence: a null or other non-string value is replaced as
    // well, while a string stays as it is.
    if (form.value(kDescription).typeId() != QMetaType::QString)
        form.insert(kDescription, QStringLiteral(""));
    return form;
}

void TaskCommandSender::sendTaskAndUnlock(const ZeltoTask& task, const QVariantMap& serverForm)
{
    // One form serves both commands, so the end carries the same values as the update. The lock
    // leaves the list last, because the rule used for both checks is built from the held locks.
    const QVariantMap form = sentForm(task);
    if (rule().serverAcceptsUpdate(form, serverForm))
        m_send(makeUserCommand(kZDZeltoProtocol_UpdateTask, form));
    sendIfAccepted(kZDZeltoProtocol_EndTaskEditing, form);
    m_heldLocks.removeAll(task.ID());
}

bool TaskCommandSender::mayMove(const ZeltoTask& task) const
{
    // A held lock is enough by itself, so a move that has begun can finish even if the edit rule
    // has come to refuse the task.
    return holdsLock(task.ID()) || rule().mayEdit(task);
}

bool TaskCommandSender::startMovingTask(const ZeltoTask& task)
{
    return rule().mayEdit(task) && lockTask(task);
}

bool TaskCommandSender::moveTaskToDate(ZeltoTask& task, const QDateTime& date)
{
    if (!mayMove(task))
        return false;
    // Must be taken before setDate: the update is judged against the task as it was before the
    // move.
    const QVariantMap serverForm = task.toDictionnary();
    task.setDate(date);
    sendTaskAndUnlock(task, serverForm);
    return true;
}

bool TaskCommandSender::endMovingTask(const ZeltoTask& task)
{
    if (!holdsLock(task.ID()))
        return false;
    sendIfAccepted(kZDZeltoProtocol_EndTaskEditing, sentForm(task));
    m_heldLocks.removeAll(task.ID());
    return true;
}

bool TaskCommandSender::moveTaskToCategory(ZeltoTask& task, ZeltoCategory& category)
{
    // A task already in the target category is left alone, even when it is in others too: {3, 5}
    // dropped on 5 stays {3, 5} and nothing is sent.
    if (!rule().mayEdit(task) || task.categories().contains(category.ID()) ||
        &category == m_document.uncategorizedTasks())
        return false;
    // The outcome is tried on a form first. Once the links below have changed there is no way back
    // here, so a refusal has to come before them.
    QVariantMap form = sentForm(task);
    form.insert(kCategories, DictionaryValues::fromUInt64List({category.ID()}));
    if (!rule().serverAccepts(kZDZeltoProtocol_UpdateTask, form))
        return false;
    // A copy, because each removal changes the task's own list while the loop runs.
    const QList<quint64> previous = task.categories();
    for (quint64 identifier : previous)
        m_document.removeTaskFromCategory(&task, m_document.categoryForID(identifier));
    m_document.addTaskToCategory(&task, &category);
    // The form is made again after the links changed, so that it carries what the document now
    // holds.
    m_send(makeUserCommand(kZDZeltoProtocol_UpdateTask, sentForm(task)));
    return true;
}

bool TaskCommandSender::moveTaskToMember(ZeltoTask& task, ZeltoUser& member)
{
    if (!rule().mayEdit(task) || task.users().contains(member.ID()))
        return false;
    QVariantMap form = sentForm(task);
    // The new member replaces all earlier ones: users {2, 4} dropped on member 7 are tried as {7}.
    form.insert(kUsers, DictionaryValues::fromUInt64List({member.ID()}));
    if (!rule().serverAccepts(kZDZeltoProtocol_UpdateTask, form))
        return false;
    // Copied for the same reason as the categories: unassigning shortens the list being walked.
    const QList<quint64> previous = task.users();
    for (quint64 identifier : previous)
        m_document.unassignedTaskFromUser(&task, m_document.userForID(identifier));
    m_document.assignTaskToUser(&task, &member);
    m_send(makeUserCommand(kZDZeltoProtocol_UpdateTask, sentForm(task)));
    return true;
}

bool TaskCommandSender::sendComment(quint64 taskID, const QString& text)
{
    // The comment is not added to the local task here, so a true answer does not mean that the
    // thread already shows it.
    if (text.isEmpty() || !m_document.taskForID(taskID))
        return false;
    return sendIfAccepted(kZDZeltoProtocol_CommentTask,
                          QVariantMap{{QStringLiteral("taskID"), taskID},
                                      {QStringLiteral("userEmail"), m_account.email()},
                                      {QStringLiteral("text"), text}});
}

void TaskCommandSender::markCommentsRead(quint64 taskID)
{
    // The read date moves only when the command went out, so a refusal leaves the comments unread
    // here too.
    if (!sendIfAccepted(kZDZeltoProtocol_UserReadTaskComment, taskID))
        return;
    m_account.commentFlags().insert(taskID, m_clock());
}
