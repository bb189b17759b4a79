/*
 * Applies one command received from the server to the document and returns what the windows have
 * to refresh. apply() picks a handler by the command's name, and the handler checks the payload,
 * changes the document and fills m_effect as it goes. Handlers share m_context and m_effect, which
 * apply() sets up for each call, so they must not be run outside it. An unknown, malformed or
 * refused command yields an empty effect, and its handler has to return false before touching the
 * document.
 */
#include "ReceivedCommandApplier.h"

#include "DictionaryValues.h"
#include "Localization.h"
#include "ProtocolConstants.h"
#include "ReceivedTaskMerge.h"
#include "TaskRelationMerge.h"
#include "ZeltoDocument.h"

#include <optional>

using namespace DictionaryValues;

namespace {

const QString kCommand = QStringLiteral("command");
const QString kObject = QStringLiteral("object");
const QString kUserName = QStringLiteral("userName");
const QString kUserID = QStringLiteral("userID");
const QString kTaskID = QStringLiteral("taskID");
const QString kCategoryID = QStringLiteral("categoryID");
const QString kCategory = QStringLiteral("category");
const QString kTask = QStringLiteral("task");
const QString kTasks = QStringLiteral("tasks");
const QString kComment = QStringLiteral("comment");
const QString kID = QStringLiteral("ID");
const QString kTitle = QStringLiteral("title");
const QString kName = QStringLiteral("name");

const QString kConnectedFormat = QStringLiteral("%@ is connected");
const QString kDisconnectedFormat = QStringLiteral("%@ is disconnected");
const QString kCreatedCategoryFormat = QStringLiteral("%@ created a category");
const QString kDeletedCategoryFormat = QStringLiteral("%@ deleted a category");
const QString kCreatedTaskFormat = QStringLiteral("%@ created a task");
const QString kDeletedTaskFormat = QStringLiteral("%@ deleted a task");
const QString kEditedTaskFormat = QStringLiteral("%@ edtited a task");
const QString kCommentedTaskFormat = QStringLiteral("%@ commented a task");

// Checks the type strictly, because toMap() would turn any other value into an empty map that
// looks like a valid payload.
std::optional<QVariantMap> mapOf(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value.toMap();
}

// A missing key gives an invalid variant and so counts as no string; an empty string does count as
// one.
bool hasString(const QVariantMap& map, const QString& key)
{
    return map.value(key).typeId() == QMetaType::QString;
}

// A category or member new to the document lists no task yet: its tasks join it through their
// own links, which put both sides in place. A list it came with (the server sends none) could
// name tasks that do not name it, or that are still to come, and the sidebar would count them
// one way task by task and another way afresh.
QVariantMap withoutTaskList(QVariantMap form)
{
    form.remove(QStringLiteral("tasks"));
    return form;
}

// The identifier under `key`, or 0 when it is missing or not a number; 0 names no record.
quint64 identifierOf(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    return isNumber(value) ? toUInt64(value) : 0;
}

} // namespace

ReceivedCommandApplier::ReceivedCommandApplier(ZeltoDocument& document) : m_document(document) {}

ReceivedCommandEffect ReceivedCommandApplier::apply(const QVariantMap& command,
                                                    const ReceivedCommandContext& context)
{
    // Pairs a command name with its handler. The name is held by reference, so it has to refer to
    // a constant that outlives the static table, not to a temporary.
    struct Route
    {
        const QString& command;
        Handler handler;
    };
    static const Route routes[] = {
        {kZDZeltoProtocol_UserLoggedIn, &ReceivedCommandApplier::userLoggedIn},
        {kZDZeltoProtocol_UserLoggedOut, &ReceivedCommandApplier::userLoggedOut},
        {kZDZeltoProtocol_AddCategory, &ReceivedCommandApplier::addCategory},
        {kZDZeltoProtocol_DeleteCategory, &ReceivedCommandApplier::deleteCategory},
        {kZDZeltoProtocol_StartCategoryEditing, &ReceivedCommandApplier::startCategoryEditing},
        {kZDZeltoProtocol_EndCategoryEditing, &ReceivedCommandApplier::endCategoryEditing},
        {kZDZeltoProtocol_UpdateCategory, &ReceivedCommandApplier::updateCategory},
        {kZDZeltoProtocol_AddTasks, &ReceivedCommandApplier::addTasks},
        {kZDZeltoProtocol_DeleteTask, &ReceivedCommandApplier::deleteTask},
        {kZDZeltoProtocol_StartTaskEditing, &ReceivedCommandApplier::startTaskEditing},
        {kZDZeltoProtocol_EndTaskEditing, &ReceivedCommandApplier::endTaskEditing},
        {kZDZeltoProtocol_UpdateTask, &ReceivedCommandApplier::updateTask},
        {kZDZeltoProtocol_AddUser, &ReceivedCommandApplier::addUser},
        {kZDZeltoProtocol_DeleteUser, &ReceivedCommandApplier::deleteUser},
        {kZDZeltoProtocol_UpdateUser, &ReceivedCommandApplier::updateUser},
        {kZDZeltoProtocol_CommentTask, &ReceivedCommandApplier::commentTask},
    };
    const QVariant name = command.value(kCommand);
    if (name.typeId() != QMetaType::QString)
        return {};
    for (const Route& route : routes) {
        if (name.toString() != route.command)
            continue;
        // The pointer is valid for this call only, since the context belongs to the caller; it is
        // reset below so that no later code can read it. Clearing m_effect here also drops
        // whatever a refused command left in it.
        m_context = &context;
        m_effect = {};
        const bool applied = (this->*route.handler)(command.value(kObject));
        m_context = nullptr;
        // Handlers check everything before they change anything, so a refusal leaves no trace.
        return applied ? std::exchange(m_effect, {}) : ReceivedCommandEffect{};
    }
    return {};
}

QString ReceivedCommandApplier::activityText(const QString& format, const QString& userName)
{
    // replace() does not scan the inserted name again, so a name holding "%@" stays whole.
    return Localization::localizedString(format).replace(QStringLiteral("%@"), userName);
}

// Tells the echo of this client's own command from other clients' commands. An empty own ID
// matches nothing, so two missing identities are not taken for the same one.
bool ReceivedCommandApplier::isOwn(const QVariantMap& object) const
{
    return hasString(object, kUserID) && !m_context->userID.isEmpty() &&
           object.value(kUserID).toString() == m_context->userID;
}

// Sets the activity text unless the command came from this client, whose user already knows about
// it. For another user named Ann, "%@ created a task" becomes "Ann created a task" before any
// translation.
void ReceivedCommandApplier::reportOthers(const QVariantMap& object, const QString& format)
{
    if (!isOwn(object))
        m_effect.activityText = activityText(format, readString(object, kUserName));
}

// Changes no record: a login is only reported, and unlike the reports made through reportOthers()
// it is shown for any user, this one included.
bool ReceivedCommandApplier::userLoggedIn(const QVariant& object)
{
    const std::optional<QVariantMap> payload = mapOf(object);
    if (!payload || !hasString(*payload, kUserName))
        return false;
    m_effect.activityText = activityText(kConnectedFormat, payload->value(kUserName).toString());
    return true;
}

bool ReceivedCommandApplier::userLoggedOut(const QVariant& object)
{
    const std::optional<QVariantMap> payload = mapOf(object);
    if (!payload || !hasString(*payload, kUserName))
        return false;
    m_effect.activityText = activityText(kDisconnectedFormat, payload->value(kUserName).toString());
    return true;
}

bool ReceivedCommandApplier::addCategory(const QVariant& object)
{
    const std::optional<QVariantMap> payload = mapOf(object);
    if (!payload)
        return false;
    const std::optional<QVariantMap> form = mapOf(payload->value(kCategory));
    if (!form)
        return false;
    std::unique_ptr<ZeltoCategory> category =
        ZeltoCategory::initFromDictionnary(withoutTaskList(*form));
    // A repeated AddCategory must not replace the record the document already holds, since tasks
    // may be linked to it; it is refused as a whole, without a report.
    if (category->ID() == 0 || m_document.categoryForID(category->ID()))
        return false;
    ZeltoCategory* added = m_document.addCategory(std::move(category));
    // A category created from the task editor joins the task being edited; the link reaches
    // the server with the UpdateTask that ends the edit.
    if (isOwn(*payload) && m_context->editedTaskID != 0 && m_context->mayAssignEditedTask) {
        // The edited task may have been deleted in the meantime; the category is then added
        // without the link.
        if (ZeltoTask* edited = m_document.taskForID(m_context->editedTaskID)) {
            m_document.addTaskToCategory(edited, added);
            m_effect.touchedTaskIDs.append(edited->ID());
        }
    }
    m_effect.rebuildSidebar = true;
    // An open task editor offers the categories, so it has to follow; with no task under edit
    // there is nothing to refresh.
    m_effect.refreshTaskEditor = m_context->editedTaskID != 0;
    reportOthers(*payload, kCreatedCategoryFormat);
    return true;
}

bool ReceivedCommandApplier::deleteCategory(const QVariant& object)
{
    const std::optional<QVariantMap> payload = mapOf(object);
    if (!payload)
        return false;
    ZeltoCategory* category = m_document.categoryForID(identifierOf(*payload, kCategoryID));
    // The ID and the task list are copied before the removal, because the category must not be
    // read after it. The copied list tells the caller which tasks lost their category.
    const quint64 categoryID = category ? category->ID() : 0;
    const QList<quint64> tasks = category ? category->tasks() : QList<quint64>();
    // Refused for the uncategorized category, which is never removed.
    if (!m_document.removeCategory(category))
        return false;
    m_effect.touchedTaskIDs = tasks;
    m_effect.rebuildSidebar = true;
    m_effect.removedCategoryID = categoryID;
    m_effect.refreshTaskEditor = m_context->editedTaskID != 0;
    reportOthers(*payload, kDeletedCategoryFormat);
    return true;
}

// Shared end of the three category editing commands: marks the category as edited or not and, when
// `title` is given, renames it. A null `title` keeps the present one.
bool ReceivedCommandApplier::setCategoryEdited(quint64 categoryID, bool edited,
                                               const QString* title)
{
    ZeltoCategory* category = m_document.categoryForID(categoryID);
    if (!category)
        return false;
    if (title)
        category->setTitle(*title);
    category->attributes().insert(kZeltoTaskEditedAttribute, edited);
    m_effect.rebuildSidebar = true;
    // The start of an edit changes no title, so an open task editor is left alone until the edit
    // ends or an update arrives.
    m_effect.refreshTaskEditor = !edited && m_context->editedTaskID != 0;
    return true;
}

bool ReceivedCommandApplier::startCategoryEditing(const QVariant& object)
{
    const std::optional<QVariantMap> payload = mapOf(object);
    // This payload names the category under "categoryID", whereas the end and the update send the
    // category's own form, with its identifier under "ID".
    return payload && setCategoryEdited(identifierOf(*payload, kCategoryID), true, nullptr);
}

bool ReceivedCommandApplier::endCategoryEditing(const QVariant& object)
{
    const std::optional<QVariantMap> form = mapOf(object);
    // Only the identifier is used; a title in the form is not taken over, as that is left to
    // updateCategory().
    return form && setCategoryEdited(identifierOf(*form, kID), false, nullptr);
}

bool ReceivedCommandApplier::updateCategory(const QVariant& object)
{
    const std::optional<QVariantMap> form = mapOf(object);
    if (!form || !hasString(*form, kTitle))
        return false;
    const QString title = form->value(kTitle).toString();
    // Clears the edited mark along with setting the title, so an update also ends the edit on this
    // side.
    return setCategoryEdited(identifierOf(*form, kID), false, &title);
}

// Adds what it can: an entry that is no form, has no ID or is already known is skipped, and the
// command is refused only when nothing was added.
bool ReceivedCommandApplier::addTasks(const QVariant& object)
{
    const std::optional<QVariantMap> payload = mapOf(object);
    if (!payload || payload->value(kTasks).typeId() != QMetaType::QVariantList)
        return false;
    const QVariantList forms = payload->value(kTasks).toList();
    ZeltoTask* lastAdded = nullptr;
    for (const QVariant& entry : forms) {
        const std::optional<QVariantMap> form = mapOf(entry);
        if (!form)
            continue;
        std::unique_ptr<ZeltoTask> task = ZeltoTask::initFromDictionnary(*form);
        // Each task is added before the next entry is checked, so duplicates within one list are
        // caught too. Entries with the IDs 4, 4, 0 and 7 add tasks 4 and 7; both become touched,
        // and 7 ends up as the changed one.
        if (task->ID() == 0 || m_document.taskForID(task->ID()))
            continue;
        lastAdded = m_document.addTask(std::move(task));
        m_effect.touchedTaskIDs.append(lastAdded->ID());
    }
    if (!lastAdded)
        return false;
    m_effect.rebuildSidebar = true;
    m_effect.changedTaskID = lastAdded->ID();
    // Only the task that this client's own add sent opens the editor; an import of several
    // tasks is reported like anyone else's.
    if (isOwn(*payload) && forms.size() == 1) {
        // 0 stands for no member to assign. The assignment has to follow addTask(), since it links
        // records of the document.
        if (m_context->newTaskUserAssignement != 0)
            m_document.assignTaskToUser(lastAdded,
                                        m_document.userForID(m_context->newTaskUserAssignement));
        // The return below skips the activity text, because the editor that opens already shows
        // the user the result.
        m_effect.openEditorOnTaskID = lastAdded->ID();
        return true;
    }
    m_effect.activityText = activityText(kCreatedTaskFormat, readString(*payload, kUserName));
    return true;
}

bool ReceivedCommandApplier::deleteTask(const QVariant& object)
{
    const std::optional<QVariantMap> payload = mapOf(object);
    if (!payload)
        return false;
    // The document hands the removed task over, and holding it to the end of the handler keeps its
    // ID readable for the effect.
    const std::unique_ptr<ZeltoTask> removed =
        m_document.removeTask(m_document.taskForID(identifierOf(*payload, kTaskID)));
    if (!removed)
        return false;
    m_effect.rebuildSidebar = true;
    m_effect.changedTaskID = removed->ID();
    m_effect.removedTaskID = removed->ID();
    m_effect.touchedTaskIDs.append(removed->ID());
    reportOthers(*payload, kDeletedTaskFormat);
    return true;
}

bool ReceivedCommandApplier::startTaskEditing(const QVariant& object)
{
    const std::optional<QVariantMap> payload = mapOf(object);
    if (!payload)
        return false;
    ZeltoTask* task = m_document.taskForID(identifierOf(*payload, kTaskID));
    if (!task)
        return false;
    // This mark is what shows the task as being edited by another client; endTaskEditing() takes
    // it off again.
    task->attributes().insert(kZeltoTaskEditedAttribute, true);
    m_effect.changedTaskID = task->ID();
    m_effect.refreshTaskList = true;
    return true;
}

bool ReceivedCommandApplier::endTaskEditing(const QVariant& object)
{
    const std::optional<QVariantMap> payload = mapOf(object);
    if (!payload)
        return false;
    const std::optional<QVariantMap> form = mapOf(payload->value(kTask));
    if (!form)
        return false;
    ZeltoTask* task = m_document.taskForID(identifierOf(*form, kID));
    if (!task)
        return false;
    // The form serves only to find the task. Its values are not applied here; changed values
    // arrive with UpdateTask.
    task->attributes().insert(kZeltoTaskEditedAttribute, false);
    m_effect.changedTaskID = task->ID();
    m_effect.taskDidUpdate = true;
    return true;
}

// Merges a received task into the local one in place, so pointers to the local task stay valid.
// The received form is first parsed into a task of its own, then combined with the local state,
// and only the result is written.
bool ReceivedCommandApplier::updateTask(const QVariant& object)
{
    const std::optional<QVariantMap> payload = mapOf(object);
    if (!payload)
        return false;
    const std::optional<QVariantMap> form = mapOf(payload->value(kTask));
    if (!form)
        return false;
    const std::unique_ptr<ZeltoTask> updated = ZeltoTask::initFromDictionnary(*form);
    ZeltoTask* local = m_document.taskForID(updated->ID());
    if (!local || updated->ID() == 0)
        return false;

    // The task under edit here keeps what the edit changed; the edit then goes on from what
    // the server holds now.
    const bool edited =
        local->ID() == m_context->editedTaskID && !m_context->editedTaskServerForm.isEmpty();
    // Null for a task that is not being edited here, which the merge gets as the sign that there
    // is no edit to preserve.
    const std::unique_ptr<ZeltoTask> editStart =
        edited ? ZeltoTask::initFromDictionnary(m_context->editedTaskServerForm) : nullptr;
    const std::unique_ptr<ZeltoTask> taken =
        ReceivedTaskMerge::taken(*local, *updated, editStart.get());
    // The merge result is complete before the first write to the local task, because it is worked
    // out from that task's old state. Relations go through the document, as they are kept on both
    // sides, in the task and in the records it names.
    TaskRelationMerge::takeValues(*local, *taken);
    local->attributes() = taken->attributes();
    TaskRelationMerge::mergeRelations(m_document, *local, *taken);
    if (edited)
        m_effect.editedTaskServerForm = updated->toDictionnary();

    m_effect.changedTaskID = local->ID();
    m_effect.touchedTaskIDs.append(local->ID());
    m_effect.rebuildSidebar = true;
    m_effect.refreshTaskList = true;
    m_effect.taskDidUpdate = true;
    reportOthers(*payload, kEditedTaskFormat);
    return true;
}

// Here the command's object is the member's form itself, not a payload around it, so there is no
// sender to report.
bool ReceivedCommandApplier::addUser(const QVariant& object)
{
    const std::optional<QVariantMap> form = mapOf(object);
    if (!form)
        return false;
    std::unique_ptr<ZeltoUser> member = ZeltoUser::initFromDictionnary(withoutTaskList(*form));
    if (member->ID() == 0 || m_document.userForID(member->ID()))
        return false;
    m_document.addUser(std::move(member));
    m_effect.rebuildSidebar = true;
    m_effect.refreshTaskEditor = m_context->editedTaskID != 0;
    // A new member is a new sidebar entry, whose task count has to be worked out as well.
    m_effect.recountSidebar = true;
    return true;
}

bool ReceivedCommandApplier::deleteUser(const QVariant& object)
{
    const std::optional<QVariantMap> form = mapOf(object);
    if (!form)
        return false;
    // Holding the removed member keeps its ID and e-mail readable for the effect below, after the
    // document has let go of it.
    const std::unique_ptr<ZeltoUser> removed =
        m_document.removeUser(m_document.userForID(identifierOf(*form, kID)));
    if (!removed)
        return false;
    m_effect.rebuildSidebar = true;
    m_effect.recountSidebar = true;
    m_effect.refreshTaskEditor = m_context->editedTaskID != 0;
    m_effect.removedMemberID = removed->ID();
    m_effect.removedMemberEmail = removed->email();
    return true;
}

// Changes the existing member in place, so its ID and its links to tasks stay as they are.
bool ReceivedCommandApplier::updateUser(const QVariant& object)
{
    const std::optional<QVariantMap> form = mapOf(object);
    if (!form || !hasString(*form, kName))
        return false;
    ZeltoUser* local = m_document.userForID(identifierOf(*form, kID));
    if (!local)
        return false;
    const std::unique_ptr<ZeltoUser> updated = ZeltoUser::initFromDictionnary(*form);
    m_effect.updatedMemberID = local->ID();
    // Has to be read before the e-mail changes below: it lets the caller recognise the member by
    // the old address, for instance when it was the account's own.
    m_effect.updatedMemberPreviousEmail = local->email();
    local->setName(updated->name());
    local->setIconBase64(updated->iconBase64());
    // The e-mail goes through the document and not through a setter like the name, because members
    // are also looked up by it. The recount is requested only when the address really changed.
    if (updated->email() != local->email()) {
        m_document.updateUserWithEmail(local, updated->email());
        m_effect.recountSidebar = true;
    }
    m_effect.rebuildSidebar = true;
    m_effect.refreshTaskEditor = m_context->editedTaskID != 0;
    return true;
}

bool ReceivedCommandApplier::commentTask(const QVariant& object)
{
    const std::optional<QVariantMap> payload = mapOf(object);
    if (!payload)
        return false;
    const std::optional<QVariantMap> form = mapOf(payload->value(kComment));
    if (!form)
        return false;
    std::unique_ptr<ZeltoTaskComment> comment = ZeltoTaskComment::initFromDictionnary(*form);
    // The comment names its task itself; the payload around it serves only for the sender's name
    // and ID.
    ZeltoTask* task = m_document.taskForID(comment->taskID());
    // A comment already in the document is refused, so a command received twice neither doubles it
    // nor reports it again.
    if (!task || comment->ID() == 0 || m_document.commentForID(comment->ID()))
        return false;
    // Ownership passes to the document here, so `comment` is empty afterwards and the lines below
    // read from the task only.
    m_document.commentTaskWithComment(task, std::move(comment));
    m_effect.changedTaskID = task->ID();
    m_effect.commentAdded = true;
    reportOthers(*payload, kCommentedTaskFormat);
    return true;
}
