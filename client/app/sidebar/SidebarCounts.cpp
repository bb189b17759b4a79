#include "SidebarCounts.h"

#include "SidebarItem.h"
#include "TaskCalendar.h"
#include "User.h"
#include "ZeltoDocument.h"

#include <QSet>

#include <algorithm>

namespace {

template <typename Key> bool holdsKey(const QList<std::pair<Key, int>>& counts, const Key& key)
{
    return std::any_of(counts.begin(), counts.end(),
                       [&key](const std::pair<Key, int>& entry) { return entry.first == key; });
}

template <typename Key> void bump(QList<std::pair<Key, int>>& counts, const Key& key)
{
    for (std::pair<Key, int>& entry : counts) {
        if (entry.first == key) {
            ++entry.second;
            return;
        }
    }
    counts.append({key, 1});
}

// The focus rows that count a task of mine that is not done.
constexpr int kOpenFocus[] = {SidebarItem::Late,     SidebarItem::Today,
                              SidebarItem::Upcoming, SidebarItem::Priorities,
                              SidebarItem::Flagged,  SidebarItem::NoDeadline};

} // namespace

SidebarCounts::Context SidebarCounts::contextOf(const ZeltoDocument& document, const User& account,
                                                const TaskCalendar& calendar)
{
    Context context;
    context.document = &document;
    context.email = account.email();
    context.admin = account.isAdmin();
    const ZeltoUser* me = document.userForEmail(account.email());
    context.memberID = me ? me->ID() : 0;
    context.today = calendar.startOfToday();
    return context;
}

void SidebarCounts::clear()
{
    m_context = {};
    m_counted = false;
    m_shares.clear();
    m_categories.clear();
    m_members.clear();
    m_tags.clear();
    m_focus.fill(0);
    m_completed = m_mine = m_mineDone = m_done = m_tasks = 0;
}

SidebarCounts::Shares SidebarCounts::sharesOf(const ZeltoTask& task, const SidebarTaskQuery& query,
                                              int mine,
                                              const QList<std::pair<quint64, int>>& categories,
                                              const QList<std::pair<quint64, int>>& members,
                                              const QList<std::pair<QString, int>>& tags) const
{
    Shares shares;
    const bool done = task.done();
    if (!done) {
        for (const auto& [category, count] : categories)
            shares.append(Share{Kind::Category, category, {}, count});
        for (const auto& [member, count] : members)
            shares.append(Share{Kind::Member, member, {}, count});
    }
    // A tag counts its done tasks too.
    for (const auto& [tag, count] : tags)
        shares.append(Share{Kind::Tag, 0, tag, count});
    if (mine > 0) {
        if (!done) {
            for (int type : kOpenFocus) {
                if (query.inFocus(task, type))
                    shares.append(Share{Kind::Focus, quint64(type), {}, mine});
            }
        }
        shares.append(Share{Kind::Mine, 0, {}, mine});
        if (done)
            shares.append(Share{Kind::MineDone, 0, {}, mine});
    }
    // An administrator's Completed row counts every done task of the document.
    const int completed = done ? (m_context.admin ? 1 : mine) : 0;
    if (completed > 0)
        shares.append(Share{Kind::Completed, 0, {}, completed});
    if (done)
        shares.append(Share{Kind::Done, 0, {}, 1});
    shares.append(Share{Kind::Tasks, 0, {}, 1});
    return shares;
}

void SidebarCounts::add(const Shares& shares, int sign)
{
    for (const Share& share : shares) {
        const int count = sign * share.count;
        switch (share.kind) {
        case Kind::Category:
            m_categories[share.id] += count;
            break;
        case Kind::Member:
            m_members[share.id] += count;
            break;
        case Kind::Tag:
            m_tags[share.tag] += count;
            break;
        case Kind::Focus:
            m_focus[share.id] += count;
            break;
        case Kind::Completed:
            m_completed += count;
            break;
        case Kind::Mine:
            m_mine += count;
            break;
        case Kind::MineDone:
            m_mineDone += count;
            break;
        case Kind::Done:
            m_done += count;
            break;
        case Kind::Tasks:
            m_tasks += count;
            break;
        }
    }
}

void SidebarCounts::recount(const ZeltoDocument& document, const User& account,
                            const TaskCalendar& calendar)
{
    clear();
    m_context = contextOf(document, account, calendar);
    m_counted = true;
    const SidebarTaskQuery query(document, account, calendar);
    // How often each record lists each task, read from the records as the rows read them.
    QHash<quint64, QList<std::pair<quint64, int>>> categories;
    QHash<quint64, QList<std::pair<quint64, int>>> members;
    QHash<quint64, QList<std::pair<QString, int>>> tags;
    QHash<quint64, int> mine;
    for (const std::unique_ptr<ZeltoCategory>& category : document.categories()) {
        for (quint64 task : category->tasks())
            bump(categories[task], category->ID());
    }
    for (const std::unique_ptr<ZeltoUser>& member : document.users()) {
        for (quint64 task : member->tasks())
            bump(members[task], member->ID());
        if (member->ID() == m_context.memberID) {
            for (quint64 task : member->tasks())
                ++mine[task];
        }
    }
    for (const std::unique_ptr<ZeltoTag>& tag : document.tags()) {
        for (quint64 task : tag->tasks())
            bump(tags[task], tag->name());
    }
    m_shares.reserve(qsizetype(document.tasks().size()));
    for (const std::unique_ptr<ZeltoTask>& task : document.tasks()) {
        const quint64 id = task->ID();
        Shares shares = sharesOf(*task, query, mine.value(id), categories.value(id),
                                 members.value(id), tags.value(id));
        add(shares, 1);
        m_shares.insert(id, std::move(shares));
    }
}

bool SidebarCounts::update(const ZeltoDocument& document, const User& account,
                           const TaskCalendar& calendar, const QList<quint64>& taskIDs)
{
    const Context context = contextOf(document, account, calendar);
    if (!m_counted || context.document != m_context.document || context.email != m_context.email ||
        context.admin != m_context.admin || context.memberID != m_context.memberID ||
        context.today != m_context.today)
        return false;
    const SidebarTaskQuery query(document, account, calendar);
    // How often each record that a touched task names lists each touched task: every such
    // record is read once, however many of its tasks changed.
    const QSet<quint64> touched(taskIDs.begin(), taskIDs.end());
    QHash<const void*, QHash<quint64, int>> listed;
    const auto countIn = [&](const void* record, const QList<quint64>& tasks, quint64 id) {
        // One task: a plain count is quicker than looking every entry up.
        if (touched.size() == 1)
            return int(tasks.count(id));
        auto it = listed.find(record);
        if (it == listed.end()) {
            it = listed.insert(record, {});
            for (quint64 task : tasks) {
                if (touched.contains(task))
                    ++(*it)[task];
            }
        }
        return it->value(id);
    };
    const ZeltoUser* me = document.userForID(m_context.memberID);
    for (quint64 id : taskIDs) {
        add(m_shares.take(id), -1);
        const ZeltoTask* task = document.taskForID(id);
        if (!task)
            continue;
        // The records that list the task list it on its side too.
        QList<std::pair<quint64, int>> categories;
        for (quint64 categoryID : task->categories()) {
            const ZeltoCategory* category = document.categoryForID(categoryID);
            const int count = category ? countIn(category, category->tasks(), id) : 0;
            if (count > 0 && !holdsKey(categories, categoryID))
                categories.append({categoryID, count});
        }
        QList<std::pair<quint64, int>> members;
        for (quint64 memberID : task->users()) {
            const ZeltoUser* member = document.userForID(memberID);
            const int count = member ? countIn(member, member->tasks(), id) : 0;
            if (count > 0 && !holdsKey(members, memberID))
                members.append({memberID, count});
        }
        QList<std::pair<QString, int>> tags;
        for (const QString& name : task->tags()) {
            const ZeltoTag* tag = document.tagByName(name);
            const int count = tag ? countIn(tag, tag->tasks(), id) : 0;
            if (count > 0 && !holdsKey(tags, name))
                tags.append({name, count});
        }
        const int mine = me ? countIn(me, me->tasks(), id) : 0;
        Shares shares = sharesOf(*task, query, mine, categories, members, tags);
        add(shares, 1);
        m_shares.insert(id, std::move(shares));
    }
    return true;
}

int SidebarCounts::badgeNumber(const SidebarItem& item) const
{
    if (!item.isItem())
        return 0;
    switch (item.tag) {
    case SidebarItem::Categories:
        return item.category ? m_categories.value(item.category->ID()) : 0;
    case SidebarItem::Team:
        return item.member ? m_members.value(item.member->ID()) : 0;
    case SidebarItem::Tags:
        return item.tagObject ? m_tags.value(item.tagObject->name()) : 0;
    case SidebarItem::Focus:
        if (item.type == SidebarItem::Completed)
            return m_completed;
        return item.type >= 0 && item.type < int(m_focus.size()) ? m_focus[item.type] : 0;
    default:
        return 0;
    }
}

SidebarTaskQuery::Dashboard SidebarCounts::dashboard(bool onlyMyTasks) const
{
    SidebarTaskQuery::Dashboard counts;
    counts.done = onlyMyTasks ? m_mineDone : m_done;
    counts.open = (onlyMyTasks ? m_mine : m_tasks) - counts.done;
    return counts;
}

double SidebarCounts::completedFraction() const
{
    return m_tasks > 0 ? double(m_completed) / double(m_tasks) : 0;
}
