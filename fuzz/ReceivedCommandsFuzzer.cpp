// Commands as a broken or hostile server may send them, applied to a small team's document by
// the client's ReceivedCommandApplier, with the sidebar's counts, the task lists and the quick
// search's index following each command as the window makes them follow. The commands are
// built from the input: real command names and record forms of the document, with keys and
// values changed to anything (other kinds, identifiers of other records or of none, lists of
// anything). Besides crashes, leaks and sanitizer reports it stops (abort) when what follows
// the commands differs from a fresh count, list or search of the document, or when a record
// the applier says is gone is still found.

#include "ClientTestDocuments.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"
#include "QuickSearch.h"
#include "QuickSearchIndex.h"
#include "ReceivedCommandApplier.h"
#include "ShownTaskChange.h"
#include "SidebarCounts.h"
#include "SidebarItemList.h"
#include "SidebarRowList.h"
#include "SidebarTaskQuery.h"
#include "TaskCalendar.h"
#include "TaskListController.h"
#include "TaskSeparator.h"
#include "ZeltoDocument.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QDebug>
#include <QTimeZone>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace ClientTestDocuments;

namespace {

// The commands applied so far in this run, printed when a check fails.
QStringList g_trail;

// Prints the whole trail first, because the failed check depends on all the commands applied
// before it, not just on the last one.
[[noreturn]] void fail(const char* what, const QString& detail = QString())
{
    for (const QString& command : std::as_const(g_trail))
        std::fprintf(stderr, "received_commands_fuzzer: applied %s\n", qPrintable(command));
    std::fprintf(stderr, "received_commands_fuzzer: %s %s\n", what, qPrintable(detail));
    std::abort();
}

// Both the first seeded member and the account use this address, and memberForm may give it to any
// other member too.
const QString kMe = QStringLiteral("me@example.com");
// The applier gets this as its own user, and makeObject puts it in some commands as the sender, so
// commands also arrive that seem to come from this very client.
const QString kMyUserID = QStringLiteral("me_1");
// The seed titles take the first five words only (n % 5), so "%@" and the empty string reach the
// document only through commands. Append new words at the end to keep the seeded titles as they
// are.
const QStringList kWords = {"report", "plan", "garden", "Review", "call", "%@", ""};
const QStringList kCommands = {
    kZDZeltoProtocol_UserLoggedIn,
    kZDZeltoProtocol_UserLoggedOut,
    kZDZeltoProtocol_AddCategory,
    kZDZeltoProtocol_DeleteCategory,
    kZDZeltoProtocol_StartCategoryEditing,
    kZDZeltoProtocol_EndCategoryEditing,
    kZDZeltoProtocol_UpdateCategory,
    kZDZeltoProtocol_AddTasks,
    kZDZeltoProtocol_DeleteTask,
    kZDZeltoProtocol_StartTaskEditing,
    kZDZeltoProtocol_EndTaskEditing,
    kZDZeltoProtocol_UpdateTask,
    kZDZeltoProtocol_AddUser,
    kZDZeltoProtocol_DeleteUser,
    kZDZeltoProtocol_UpdateUser,
    kZDZeltoProtocol_CommentTask,
};
// A standing clock, so that the day never turns under a run.
const TaskCalendar kCalendar{
    [] { return QDateTime(QDate(2024, 3, 30), QTime(15, 0), QTimeZone("Europe/Berlin")); },
    QTimeZone("Europe/Berlin")};

// What the window keeps for one sidebar row: the list it shows.
struct KeptList
{
    SidebarItem row;
    // One of 0 to 3, set once in seed. A fresh list must be filled with the same mode, or the
    // comparison in expectAsRebuilt would fail on the order alone.
    int sortingMode = 0;
    std::unique_ptr<TaskListController> controller;
};

// Holds one run: a seeded document, the counts, index and lists kept beside it, and the input that
// decides each command. The kept state is built once in seed and afterwards changed only through
// follow, so an error in following stays visible to every later check.
class Run
{
public:
    // Seeding reads nothing from the input, so every run starts from the same records and all the
    // bytes go to the commands.
    explicit Run(FuzzedDataProvider& input) : m_input(input) { seed(); }

    // Applies one command and checks it. The order matters: the removed identifiers are looked up
    // right after the command, then the kept state follows, and only then can it be compared with
    // a rebuilt one.
    void step()
    {
        // The name is drawn before the object because makeObject chooses the shape of the object
        // by it.
        const QString name = pickCommand();
        const QVariantMap command = makeUserCommand(name, makeObject(name));
        ReceivedCommandContext context{.userID = kMyUserID};
        // The emptiness test comes first since pickTask needs at least one task. An empty document
        // also leaves the bool unread.
        if (!m_document.tasks().empty() && m_input.ConsumeBool()) {
            const ZeltoTask& edited = *pickTask();
            context.editedTaskID = edited.ID();
            // This form is taken before the command is applied, so it shows the edited task as it
            // was before any change the command makes.
            context.editedTaskServerForm = edited.toDictionnary();
            context.mayAssignEditedTask = m_input.ConsumeBool();
        }
        if (!m_document.users().empty() && m_input.ConsumeBool())
            context.newTaskUserAssignement = pickID(m_document.users());
        const ReceivedCommandEffect effect =
            ReceivedCommandApplier(m_document).apply(command, context);
        QString text;
        QDebug(&text).nospace() << command << " edited " << context.editedTaskID << " touched "
                                << effect.touchedTaskIDs << " rebuild " << effect.rebuildSidebar
                                << " recount " << effect.recountSidebar;
        // Added before the checks, so that the trail printed by fail ends with the command that
        // broke one.
        g_trail.append(text);
        // Zero means that nothing was removed, here and in the next two checks.
        if (effect.removedTaskID && m_document.taskForID(effect.removedTaskID))
            fail("a removed task is still found");
        if (effect.removedCategoryID && m_document.categoryForID(effect.removedCategoryID))
            fail("a removed category is still found");
        if (effect.removedMemberID && m_document.userForID(effect.removedMemberID))
            fail("a removed member is still found");
        follow(effect);
        expectAsRebuilt();
    }

private:
    void seed()
    {
        // The braces evaluate from left to right, so Mia, who has the account's address, is
        // m_members[0] and Bo is m_members[1]. The assignment of tasks below relies on this order.
        m_members = {addMember(m_document, kMe, "Mia")->ID(),
                     addMember(m_document, "bo@example.com", "Bo")->ID()};
        m_categories = {m_document.uncategorizedTasks()->ID(),
                        addCategory(m_document, "Home")->ID(),
                        addCategory(m_document, "Work")->ID()};
        // Six tasks spread over the cases. Task n = 3, for example, is "Review task" in the
        // uncategorized category (3 % 3 = 0), dated tomorrow (3 - 2 = 1), done, tagged and
        // assigned to nobody.
        for (int n = 0; n < 6; ++n) {
            ZeltoTask* task = addTask(m_document, TaskSpec().title(kWords[n % 5] + " task"),
                                      nullptr, m_document.categoryForID(m_categories[n % 3]));
            task->setDate(kCalendar.addDays(kCalendar.startOfToday(), n - 2));
            task->setDone(n % 4 == 3);
            // Tasks 0 and 4 go to Mia (0 % 4 / 2 = 0 and 4 % 4 / 2 = 0) and task 2 goes to Bo (2 %
            // 4 / 2 = 1); the odd ones stay unassigned.
            if (n % 2 == 0)
                m_document.assignTaskToUser(task, m_document.userForID(m_members[n % 4 / 2]));
            if (n % 3 == 0)
                m_document.tagTaskWithTag(task, "Project");
        }
        // Set only once the document is complete, and before the counts and lists, which both read
        // the account.
        m_account = account(kMe, false);
        m_counts.recount(m_document, m_account, kCalendar);
        m_index.build(m_document);
        int turn = 0;
        for (const SidebarItem& row : SidebarItemList::build(&m_document, m_account)) {
            if (!row.isItem() || row.tag == SidebarItem::Tags)
                continue;
            KeptList list;
            list.row = row;
            // The turn advances only for rows that get a list, so the four modes are dealt out
            // evenly: the first kept row gets 0, the fourth 3 and the fifth 0 again.
            list.sortingMode = turn++ % 4;
            list.controller = std::make_unique<TaskListController>(kCalendar);
            fill(*list.controller, row, list.sortingMode);
            m_lists.push_back(std::move(list));
        }
    }

    // Kept and fresh lists are both filled here, so they can differ only by what updateTasks did
    // in between.
    void fill(TaskListController& controller, const SidebarItem& row, int mode)
    {
        fillForSidebarRow(controller, row, m_document, m_account, kCalendar, mode);
    }

    // As the window follows a command: the counts task by task unless it asks for a recount
    // (or the counts cannot follow), the lists by the touched tasks, the index per task.
    void follow(const ReceivedCommandEffect& effect)
    {
        // The order of the two conditions matters: a requested recount skips the update, and an
        // update that returns false falls through to the recount.
        if (effect.recountSidebar ||
            !m_counts.update(m_document, m_account, kCalendar, effect.touchedTaskIDs))
            m_counts.recount(m_document, m_account, kCalendar);
        m_index.updateTasks(m_document, effect.touchedTaskIDs);
        // Must come before the loop over the lists, since both fill and countOf read list.row,
        // which may still point at records the command replaced or removed.
        if (effect.rebuildSidebar)
            findRowsAgain();
        const SidebarTaskQuery query(m_document, m_account, kCalendar);
        for (KeptList& list : m_lists) {
            // A recount means the touched tasks alone do not describe the change, so the list is
            // filled anew instead of being updated.
            if (effect.recountSidebar) {
                fill(*list.controller, list.row, list.sortingMode);
                continue;
            }
            QList<ShownTaskChange> changes;
            for (quint64 id : effect.touchedTaskIDs) {
                // Null when the command removed the task or named one the document does not hold.
                // The change then carries the identifier with a null task and a count of 0.
                ZeltoTask* task = m_document.taskForID(id);
                changes.append({id, task, task ? query.countOf(list.row, *task) : 0});
            }
            list.controller->updateTasks(changes);
        }
    }

    // The sidebar's rows point at records: after a change of them each kept list finds its
    // row again, as the sidebar keeps its selection, and a list whose row went goes too.
    void findRowsAgain()
    {
        const QList<SidebarItem> rows = SidebarItemList::build(&m_document, m_account);
        // The title is not compared, so a new title alone does not cost a row its list. Rows that
        // appear after seeding get no list here; m_lists can only shrink.
        std::erase_if(m_lists, [&rows](KeptList& list) {
            for (const SidebarItem& row : rows) {
                if (row.isItem() && row.tag == list.row.tag && row.type == list.row.type &&
                    row.objectID == list.row.objectID && row.key == list.row.key) {
                    list.row = row;
                    return false;
                }
            }
            return true;
        });
    }

    // Flattens a list to text that can be compared: a task becomes its identifier and a separator
    // its title in brackets. Order and grouping therefore count in the comparison, while a changed
    // field inside a task does not.
    static QStringList rowsOf(const TaskListController& controller)
    {
        QStringList rows;
        for (const TaskListController::Row& row : controller.displayedTasks())
            rows.append(row.separator ? "[" + row.separator->title() + "]"
                                      : QString::number(row.task->ID()));
        return rows;
    }

    // Keeps the order of the results, so two searches that find the same tasks in a different
    // order count as different.
    static QList<quint64> idsOf(const QList<ZeltoTask*>& tasks)
    {
        QList<quint64> ids;
        for (const ZeltoTask* task : tasks)
            ids.append(task->ID());
        return ids;
    }

    // Recomputes everything from the document and compares it with the kept state. It changes
    // nothing itself, so a kept value that went wrong is reported and never repaired.
    void expectAsRebuilt()
    {
        const SidebarTaskQuery query(m_document, m_account, kCalendar);
        // Walks the sidebar as it is now rather than the kept lists, so the badges of rows added
        // by a command are checked too.
        for (const SidebarItem& row : SidebarItemList::build(&m_document, m_account)) {
            if (m_counts.badgeNumber(row) != query.badgeNumber(row))
                fail("a badge differs from a recount:", QStringLiteral("%1 shows %2, a recount %3")
                                                            .arg(row.title)
                                                            .arg(m_counts.badgeNumber(row))
                                                            .arg(query.badgeNumber(row)));
        }
        for (bool onlyMine : {false, true}) {
            if (m_counts.dashboard(onlyMine).open != query.dashboard(onlyMine).open ||
                m_counts.dashboard(onlyMine).done != query.dashboard(onlyMine).done)
                fail("the dashboard differs from a recount");
        }
        for (const KeptList& list : m_lists) {
            TaskListController fresh(kCalendar);
            fill(fresh, list.row, list.sortingMode);
            if (rowsOf(*list.controller) != rowsOf(fresh))
                fail("a list differs from a fresh one");
        }
        // The texts overlap the seeded titles: "task" is in all of them, and "re" begins both
        // "report" and "Review", which differ in case.
        for (const QString text : {"re", "plan", "g", "task"}) {
            if (idsOf(m_index.search(m_document, text)) !=
                idsOf(QuickSearch::search(m_document, text)))
                fail("the search index differs from a fresh search");
        }
    }

    QString pickCommand()
    {
        // The range includes its upper end, so there is one value more than there are commands.
        // With 16 commands, 0 to 15 pick one of them and 16 gives "Other", a name outside the
        // list.
        const size_t n = m_input.ConsumeIntegralInRange<size_t>(0, kCommands.size());
        return n < size_t(kCommands.size()) ? kCommands[qsizetype(n)] : QStringLiteral("Other");
    }

    // The records must not be empty: the size is unsigned, so size() - 1 would wrap round to a
    // huge upper bound.
    template <typename Records> quint64 pickID(const Records& records)
    {
        const size_t n = m_input.ConsumeIntegralInRange<size_t>(0, records.size() - 1);
        return records[n]->ID();
    }

    // Needs a document with at least one task, for the same reason as pickID. The document keeps
    // ownership, so the pointer is good only until that task is removed.
    ZeltoTask* pickTask()
    {
        return m_document
            .tasks()[m_input.ConsumeIntegralInRange<size_t>(0, m_document.tasks().size() - 1)]
            .get();
    }

    // An identifier: of a record of the document, of none, zero, or not a number at all.
    QVariant anyID()
    {
        switch (m_input.ConsumeIntegralInRange(0, 6)) {
        case 0:
            return m_document.tasks().empty() ? QVariant(0) : QVariant(pickTask()->ID());
        case 1:
            // These are the seeded identifiers, which stay listed after a command deletes the
            // record. That is how later commands come to name records that are gone.
            return m_categories.isEmpty()
                       ? QVariant(0)
                       : QVariant(m_categories[m_input.ConsumeIntegralInRange<qsizetype>(
                             0, m_categories.size() - 1)]);
        case 2:
            return m_members[m_input.ConsumeIntegralInRange<qsizetype>(0, m_members.size() - 1)];
        case 3:
            return QVariant(0);
        case 4:
            // Covers negative numbers as well, down to -32768, kept as a signed kind although the
            // document's identifiers are unsigned.
            return QVariant(qint64(m_input.ConsumeIntegral<int16_t>()));
        case 5:
            // Digits held as a string, so the kind is wrong even where the number would fit.
            return QString::number(m_input.ConsumeIntegralInRange(0, 2000));
        default:
            return m_nextID++;
        }
    }

    // Gives a value of any kind a command may hold. Lists and maps are possible at depths 0 and 1
    // only: a list at depth 0 may hold a map at depth 1, whose entries at depth 2 choose from
    // cases 0 to 5. This bounds the recursion.
    QVariant anyValue(int depth = 0)
    {
        switch (m_input.ConsumeIntegralInRange(0, depth > 1 ? 5 : 7)) {
        case 0:
            return anyID();
        case 1:
            return kWords[m_input.ConsumeIntegralInRange<qsizetype>(0, kWords.size() - 1)];
        case 2:
            return m_input.ConsumeBool();
        case 3:
            return m_input.ConsumeFloatingPoint<double>();
        case 4:
            // Reaches from three days ago to nine days ahead, which goes past the seeded dates
            // (two days ago to three days ahead) on both sides.
            return kCalendar.addDays(kCalendar.startOfToday(),
                                     m_input.ConsumeIntegralInRange(-3, 9));
        case 5:
            return QVariant();
        case 6: {
            QVariantList list;
            for (int n = m_input.ConsumeIntegralInRange(0, 3); n > 0; --n)
                list.append(anyValue(depth + 1));
            return list;
        }
        default: {
            QVariantMap map;
            for (int n = m_input.ConsumeIntegralInRange(0, 3); n > 0; --n)
                map.insert(anyKey(), anyValue(depth + 1));
            return map;
        }
        }
    }

    // The keys of the document's own forms, and of the commands' objects.
    QString anyKey()
    {
        // Built on the first call and kept for the whole process. It reads nothing from the input,
        // so a given position means the same key in every run. The keys of the records come from
        // their real forms, so a key added to one of these forms is picked up without a change
        // here.
        static const QStringList keys = [] {
            ZeltoDocument document;
            ZeltoTask* task = addTask(document, TaskSpec(), nullptr, document.uncategorizedTasks());
            QStringList all = task->toDictionnary().keys();
            all += addCategory(document, "c")->toDictionnary().keys();
            all += addMember(document, "m@example.com", "m")->toDictionnary().keys();
            all += {"userID", "userName", "taskID", "categoryID", "category", "task",
                    "tasks",  "comment",  "ID",     "title",      "name",     "email"};
            all.removeDuplicates();
            return all;
        }();
        return keys[m_input.ConsumeIntegralInRange<qsizetype>(0, keys.size() - 1)];
    }

    // Lists of identifiers, mostly, for the keys that link records.
    QVariant anyValueFor(const QString& key)
    {
        static const QStringList links = {"categories", "users", "comments", "tasks"};
        // Three times in four a linking key gets a list of zero to three identifiers, where
        // repeats may occur. Otherwise it falls through to anyValue and may get the wrong kind
        // altogether.
        if (links.contains(key) && m_input.ConsumeIntegralInRange(0, 3) != 0) {
            QVariantList ids;
            for (int n = m_input.ConsumeIntegralInRange(0, 3); n > 0; --n)
                ids.append(anyID());
            return ids;
        }
        if (key == "tags" && m_input.ConsumeBool())
            return QStringList{
                "Project", kWords[m_input.ConsumeIntegralInRange<qsizetype>(0, kWords.size() - 1)]};
        return anyValue();
    }

    // Some keys of a form changed, added or taken out.
    void mutate(QVariantMap& form)
    {
        // Zero rounds are possible, so some forms go out unchanged.
        for (int n = m_input.ConsumeIntegralInRange(0, 3); n > 0; --n) {
            // One round in four removes a key. An empty form has none to remove, so that round
            // inserts one instead.
            if (m_input.ConsumeIntegralInRange(0, 3) == 0 && !form.isEmpty()) {
                form.remove(
                    form.keys()[m_input.ConsumeIntegralInRange<qsizetype>(0, form.size() - 1)]);
            } else {
                // The key is drawn first because the value depends on it. Inserting under a key
                // already in the form replaces its value.
                const QString key = anyKey();
                form.insert(key, anyValueFor(key));
            }
        }
    }

    // A new identifier, mostly, or one of the document's records, or none.
    QVariant newID()
    {
        return m_input.ConsumeIntegralInRange(0, 3) != 0 ? QVariant(m_nextID++) : anyID();
    }

    // Starts from the form of a task in the document. For an update it keeps that task's
    // identifier, so the command finds its target; for a new task the form serves as a template
    // and gets another identifier.
    QVariantMap taskForm(bool fresh)
    {
        QVariantMap form;
        if (!m_document.tasks().empty())
            form = pickTask()->toDictionnary();
        else
            form = ZeltoTask(1).toDictionnary();
        if (fresh) {
            form.insert("ID", newID());
            // The comments belong to the task the template was taken from, so the new one starts
            // without them unless mutate puts the key back.
            form.remove("comments");
        }
        // Runs last, so it can also overwrite or remove the identifier set above.
        mutate(form);
        return form;
    }

    QVariantMap categoryForm()
    {
        QVariantMap form = ZeltoCategory(1).toDictionnary();
        form.insert("ID", newID());
        form.insert("title",
                    kWords[m_input.ConsumeIntegralInRange<qsizetype>(0, kWords.size() - 1)]);
        mutate(form);
        return form;
    }

    // An update starts from a member the document holds, and a new member from the form of an
    // empty one. An update also falls back to the empty form when no members are left.
    QVariantMap memberForm(bool fresh)
    {
        QVariantMap form;
        if (!fresh && !m_document.users().empty())
            form = m_document.userForID(pickID(m_document.users()))->toDictionnary();
        else
            form = ZeltoUser(1).toDictionnary();
        if (fresh) {
            form.insert("ID", newID());
            form.insert("email", QStringLiteral("x%1@example.com").arg(m_nextID++));
        }
        // Half of the forms take the address of a seeded member, so two members may claim the same
        // one or the account's address may move to another member.
        if (m_input.ConsumeBool())
            form.insert("email", m_input.ConsumeBool() ? kMe : QStringLiteral("bo@example.com"));
        form.insert("name",
                    kWords[m_input.ConsumeIntegralInRange<qsizetype>(0, kWords.size() - 1)]);
        mutate(form);
        return form;
    }

    // The object a command of this name carries, as the server sends it, then changed.
    QVariant makeObject(const QString& command)
    {
        // One object in sixteen is any value at all, perhaps not even a map.
        if (m_input.ConsumeIntegralInRange(0, 15) == 0)
            return anyValue();
        QVariantMap object;
        if (command == kZDZeltoProtocol_AddCategory)
            object.insert("category", categoryForm());
        else if (command == kZDZeltoProtocol_DeleteCategory ||
                 command == kZDZeltoProtocol_StartCategoryEditing)
            object.insert("categoryID", anyID());
        else if (command == kZDZeltoProtocol_EndCategoryEditing ||
                 command == kZDZeltoProtocol_UpdateCategory) {
            object.insert("ID", anyID());
            object.insert("title",
                          kWords[m_input.ConsumeIntegralInRange<qsizetype>(0, kWords.size() - 1)]);
        } else if (command == kZDZeltoProtocol_AddTasks) {
            QVariantList forms;
            // All the forms are made before the command is applied, so two of them may use the
            // same template or name the same existing identifier.
            for (int n = m_input.ConsumeIntegralInRange(1, 3); n > 0; --n)
                forms.append(taskForm(true));
            object.insert("tasks", forms);
        } else if (command == kZDZeltoProtocol_DeleteTask ||
                   command == kZDZeltoProtocol_StartTaskEditing)
            object.insert("taskID", anyID());
        else if (command == kZDZeltoProtocol_EndTaskEditing)
            object.insert("task", QVariantMap{{"ID", anyID()}});
        else if (command == kZDZeltoProtocol_UpdateTask)
            object.insert("task", taskForm(false));
        else if (command == kZDZeltoProtocol_AddUser || command == kZDZeltoProtocol_UpdateUser)
            object = memberForm(command == kZDZeltoProtocol_AddUser);
        else if (command == kZDZeltoProtocol_DeleteUser)
            object.insert("ID", anyID());
        else if (command == kZDZeltoProtocol_CommentTask)
            object.insert("comment", QVariantMap{{"ID", newID()},
                                                 {"taskID", anyID()},
                                                 {"text", "hi"},
                                                 {"userID", anyID()}});
        object.insert("userName", "Other");
        // Half of the commands name no sender; the others name this client's user or another one.
        if (m_input.ConsumeBool())
            object.insert("userID", m_input.ConsumeBool() ? kMyUserID : "other_2");
        // Comes after the user fields so that these can be changed or removed as well.
        if (m_input.ConsumeIntegralInRange(0, 3) == 0)
            mutate(object);
        return object;
    }

    FuzzedDataProvider& m_input;
    // Declared before the counts, the index and the lists, so it is destroyed after them. The list
    // controllers hold plain pointers to its tasks.
    ZeltoDocument m_document;
    QList<quint64> m_members;
    QList<quint64> m_categories;
    // Starts above what anyID can draw as a small number (at most 32767) or as a string (at most
    // 2000), so those never hit an identifier handed out from here.
    quint64 m_nextID = 90000;
    User m_account;
    SidebarCounts m_counts;
    QuickSearchIndex m_index;
    std::vector<KeptList> m_lists;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    // The trail is global and outlives a run, so without this a failure would also print the
    // commands of earlier inputs.
    g_trail.clear();
    Run run(input);
    // At most twelve commands, which bounds the time for a long input. A step may start with a
    // single byte left; once the input is used up, the provider returns the lowest value of each
    // range, so the step still ends. An empty input only seeds the document.
    for (int n = 0; n < 12 && input.remaining_bytes() > 0; ++n)
        run.step();
    return 0;
}
