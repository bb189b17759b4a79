/*
 * Turns the drag of a task into commands: a start that locks it, an update with the new date and
 * an end that releases it. Each command is first put to CommandRights together with the locks held
 * here, and is silently dropped when refused. m_heldLocks gains the task when its start is sent
 * and loses it when the move ends, whether by a drop or a cancel.
 */
#include "SessionCalendarMoveSender.h"

#include "ClientService.h"
#include "ClientSession.h"
#include "CommandRights.h"
#include "ProtocolConstants.h"
#include "User.h"
#include "ZeltoDocument.h"

namespace {

QVariantMap sentForm(const ZeltoTask& task)
{
    QVariantMap form = task.toDictionnary();
    // A task without a description travels with an empty one.
    if (form.value(QStringLiteral("description")).toString().isNull())
        form.insert(QStringLiteral("description"), QStringLiteral(""));
    return form;
}

} // namespace

// Also false while the account, the document or the connection is missing, which is what lets
// send() use the connection unchecked. A session without its own member is judged with ID 0.
bool SessionCalendarMoveSender::accepted(const QString& command, const QVariant& object) const
{
    const User* account = m_session.user();
    const ZeltoDocument* document = m_session.document();
    if (!account || !document || !m_session.clientService())
        return false;
    const ZeltoUser* member = m_session.ownMember();
    return !CommandRights(*account, *document, member ? member->ID() : 0, m_heldLocks)
                .refusal(command, object);
}

// Call only after accepted() has returned true.
void SessionCalendarMoveSender::send(const QString& command, const QVariant& object)
{
    m_session.clientService()->sendUserCommand(
        {{QStringLiteral("command"), command}, {QStringLiteral("object"), object}});
}

void SessionCalendarMoveSender::startMovingTask(const ZeltoTask& task)
{
    if (!accepted(kZDZeltoProtocol_StartTaskEditing, task.ID()))
        return;
    send(kZDZeltoProtocol_StartTaskEditing, task.ID());
    // Added after the check, so the start itself is judged without this lock.
    m_heldLocks.append(task.ID());
}

void SessionCalendarMoveSender::moveTaskToDate(ZeltoTask& task, const QDateTime& date)
{
    const QVariantMap before = sentForm(task);
    // The new date goes into a copy of the form first; a refused update leaves the task's own date
    // untouched.
    QVariantMap moved = before;
    moved.insert(QStringLiteral("date"), date);
    // The update is judged on the task as the server holds it; the end always goes with it
    // so that the lock is released.
    const bool update = accepted(kZDZeltoProtocol_UpdateTask, moved);
    if (update) {
        task.setDate(date);
        send(kZDZeltoProtocol_UpdateTask, sentForm(task));
    }
    cancelMovingTask(task);
}

void SessionCalendarMoveSender::cancelMovingTask(const ZeltoTask& task)
{
    // Built from the task as it is now, so after an accepted move the end carries the new date.
    const QVariantMap form = sentForm(task);
    if (accepted(kZDZeltoProtocol_EndTaskEditing, form))
        send(kZDZeltoProtocol_EndTaskEditing, form);
    m_heldLocks.removeAll(task.ID());
}
