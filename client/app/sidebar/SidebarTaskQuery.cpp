/*
 * Works out which tasks stand behind a sidebar row and derives badges, dashboard counters and
 * progress from them. Records hold task identifiers, which are looked up in the document on each
 * call, so no result is cached. Lists, counts and badges share the same row rules: countOf has to
 * follow any change made to tasksFor or focusTasks. The task pointers returned belong to the
 * document.
 */
#include "SidebarTaskQuery.h"

#include "Localization.h"
#include "TaskCalendar.h"
#include "User.h"
#include "ZeltoDocument.h"

#include <algorithm>

// The document and the account are held by reference and must outlive the query. m_tomorrow is
// computed from m_today, which works because m_today is declared first in the class. A query kept
// past midnight goes on using the old day.
SidebarTaskQuery::SidebarTaskQuery(const ZeltoDocument& document, const User& account,
                                   const TaskCalendar& calendar)
    : m_document(document), m_account(account), m_today(calendar.startOfToday()),
      m_tomorrow(calendar.addDays(m_today, 1))
{}

QList<ZeltoTask*> SidebarTaskQuery::resolved(const QList<quint64>& identifiers) const
{
    QList<ZeltoTask*> tasks;
    tasks.reserve(identifiers.size());
    for (quint64 identifier : identifiers) {
        // An identifier without a task is dropped, while one listed twice yields the task twice:
        // identifiers 4, 9, 4 with 9 unknown give two entries for task 4.
        if (ZeltoTask* task = m_document.taskForID(identifier))
            tasks.append(task);
    }
    return tasks;
}

QList<ZeltoTask*> SidebarTaskQuery::myTasks() const
{
    // The account is matched to its member record by e-mail. Without such a record there are no
    // own tasks.
    const ZeltoUser* me = m_document.userForEmail(m_account.email());
    return me ? resolved(me->tasks()) : QList<ZeltoTask*>();
}

// The three date filters split the dated tasks without gap or overlap, because each range includes
// its start and excludes its end. A task due exactly at m_today is Today, one due exactly at
// m_tomorrow is Upcoming. Undated tasks fail all three and match NoDeadline. Done tasks are not
// excluded here.
bool SidebarTaskQuery::inFocus(const ZeltoTask& task, int type) const
{
    const bool dated = !task.noDueDate();
    switch (type) {
    case SidebarItem::Late:
        return dated && task.date() < m_today;
    case SidebarItem::Today:
        return dated && task.date() >= m_today && task.date() < m_tomorrow;
    case SidebarItem::Upcoming:
        return dated && task.date() >= m_tomorrow;
    case SidebarItem::Priorities:
        return true;
    case SidebarItem::Flagged:
        return task.flagged();
    case SidebarItem::NoDeadline:
        return !dated;
    case SidebarItem::Completed:
        return task.done();
    default:
        return false;
    }
}

QList<ZeltoTask*> SidebarTaskQuery::completedTasks() const
{
    QList<ZeltoTask*> done;
    // An admin gets the done tasks of the whole document, anyone else only those on their own
    // list.
    if (m_account.isAdmin()) {
        for (const std::unique_ptr<ZeltoTask>& task : m_document.tasks()) {
            if (task->done())
                done.append(task.get());
        }
        return done;
    }
    for (ZeltoTask* task : myTasks()) {
        if (task->done())
            done.append(task);
    }
    return done;
}

QList<ZeltoTask*> SidebarTaskQuery::focusTasks(int type) const
{
    // Completed branches off before the own tasks are read, since for an admin it reaches beyond
    // them. The other filters narrow the own list and keep its order.
    if (type == SidebarItem::Completed)
        return completedTasks();
    QList<ZeltoTask*> tasks = myTasks();
    tasks.removeIf([&](const ZeltoTask* task) { return !inFocus(*task, type); });
    return tasks;
}

QList<ZeltoTask*> SidebarTaskQuery::tasksFor(const SidebarItem& item) const
{
    if (!item.isItem())
        return {};
    switch (item.tag) {
    case SidebarItem::Categories:
        return item.category ? resolved(item.category->tasks()) : QList<ZeltoTask*>();
    case SidebarItem::Team:
        return item.member ? resolved(item.member->tasks()) : QList<ZeltoTask*>();
    case SidebarItem::Tags:
        return item.tagObject ? resolved(item.tagObject->tasks()) : QList<ZeltoTask*>();
    case SidebarItem::Focus:
        return focusTasks(item.type);
    default:
        return {};
    }
}

// Counts without building the list, yet must agree with tasksFor. If a category lists identifier 7
// twice, the result for task 7 is 2.
int SidebarTaskQuery::countOf(const SidebarItem& item, const ZeltoTask& task) const
{
    if (!item.isItem())
        return 0;
    switch (item.tag) {
    case SidebarItem::Categories:
        return item.category ? int(item.category->tasks().count(task.ID())) : 0;
    case SidebarItem::Team:
        return item.member ? int(item.member->tasks().count(task.ID())) : 0;
    case SidebarItem::Tags:
        return item.tagObject ? int(item.tagObject->tasks().count(task.ID())) : 0;
    case SidebarItem::Focus: {
        // For an admin, Completed is drawn from the document, where a task occurs once, so the
        // member's list is not consulted.
        if (item.type == SidebarItem::Completed && m_account.isAdmin())
            return task.done() ? 1 : 0;
        const ZeltoUser* me = m_document.userForEmail(m_account.email());
        return me && inFocus(task, item.type) ? int(me->tasks().count(task.ID())) : 0;
    }
    default:
        return 0;
    }
}

int SidebarTaskQuery::badgeNumber(const SidebarItem& item) const
{
    if (!item.isItem())
        return 0;
    const QList<ZeltoTask*> tasks = tasksFor(item);
    // A tag counts its done tasks too, and the Completed row counts nothing else.
    if (item.tag == SidebarItem::Tags || item.type == SidebarItem::Completed)
        return int(tasks.size());
    // Elsewhere only open tasks count: a category with 5 tasks, 2 of them done, shows 3, while a
    // tag with the same tasks shows 5.
    return int(std::count_if(tasks.begin(), tasks.end(),
                             [](const ZeltoTask* task) { return !task->done(); }));
}

QString SidebarTaskQuery::iconName(const SidebarItem& item)
{
    if (!item.isItem())
        return {};
    switch (item.tag) {
    case SidebarItem::Categories:
        return QStringLiteral("icon_categories");
    case SidebarItem::Team:
        // An empty name tells the caller that the member brings an avatar of its own.
        return item.member && !item.member->iconBase64().isEmpty() ? QString()
                                                                   : QStringLiteral("icon_team");
    case SidebarItem::Tags:
        return QStringLiteral("icon_tag");
    // Focus rows leave this switch and are told apart by their type below.
    default:
        break;
    }
    switch (item.type) {
    case SidebarItem::Late:
        return QStringLiteral("icon_focus_red");
    case SidebarItem::Today:
        return QStringLiteral("icon_focus_orange");
    case SidebarItem::Upcoming:
        return QStringLiteral("icon_focus_blue");
    case SidebarItem::Priorities:
        return QStringLiteral("icon_prio");
    case SidebarItem::Flagged:
        return QStringLiteral("flaggrey");
    case SidebarItem::NoDeadline:
        return QStringLiteral("icon_noprio");
    case SidebarItem::Completed:
        return QStringLiteral("icon_done");
    default:
        return {};
    }
}

SidebarTaskQuery::Dashboard SidebarTaskQuery::dashboard(bool onlyMyTasks) const
{
    Dashboard counts;
    int total = 0;
    // Tallies one task. Both branches feed it, so open and done always add up to the number of
    // tasks visited; a task listed twice among the own tasks counts twice.
    const auto count = [&](const ZeltoTask& task) {
        ++total;
        counts.done += task.done() ? 1 : 0;
    };
    if (onlyMyTasks) {
        for (const ZeltoTask* task : myTasks())
            count(*task);
    } else {
        for (const std::unique_ptr<ZeltoTask>& task : m_document.tasks())
            count(*task);
    }
    counts.open = total - counts.done;
    return counts;
}

SidebarTaskQuery::Progress SidebarTaskQuery::overallProgress() const
{
    Progress progress;
    const qsizetype total = qsizetype(m_document.tasks().size());
    // Guards the division: an empty document keeps the fraction 0 and reads "0%".
    if (total > 0)
        progress.fraction = double(completedTasks().size()) / double(total);
    // The number goes in first, then the doubled percent sign is reduced to one. With 2 of 3 tasks
    // done, 0.666 becomes 66 and "%d%%" turns into "66%%", then "66%".
    progress.label =
        Localization::localizedString(QStringLiteral("%d%%"))
            .replace(QStringLiteral("%d"), QString::number(int(progress.fraction * 100)))
            .replace(QStringLiteral("%%"), QStringLiteral("%"));
    return progress;
}
