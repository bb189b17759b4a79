#pragma once

#include "SidebarTaskQuery.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <array>

class TaskCalendar;
class User;
class ZeltoDocument;
class ZeltoTask;
struct SidebarItem;

// The numbers the sidebar shows (every row's badge, the dashboard counters, the overall
// progress) kept up to date task by task: each task's share in them is remembered, so that a
// change of some tasks takes out what they counted before and puts in what they count now. The
// numbers always equal SidebarTaskQuery's for the same document, account and day. Main thread.
class SidebarCounts
{
public:
    // Counts every task of the document afresh.
    void recount(const ZeltoDocument& document, const User& account, const TaskCalendar& calendar);
    // Counts just these tasks again (added, removed or changed since). False, with nothing
    // changed, when that would not give the numbers of a recount: nothing counted yet, another
    // document, account or member for the account, or another day than the one counted.
    bool update(const ZeltoDocument& document, const User& account, const TaskCalendar& calendar,
                const QList<quint64>& taskIDs);
    void clear();

    int badgeNumber(const SidebarItem& item) const;
    SidebarTaskQuery::Dashboard dashboard(bool onlyMyTasks) const;
    // The Completed row's number over all tasks of the document.
    double completedFraction() const;

private:
    enum class Kind : quint8
    {
        Category,
        Member,
        Tag,
        Focus,
        Completed,
        Mine,
        MineDone,
        Done,
        Tasks,
    };
    // One number a task adds to.
    struct Share
    {
        Kind kind;
        quint64 id = 0; // category or member; the focus type
        QString tag;
        int count = 0;
    };
    using Shares = QList<Share>;

    struct Context
    {
        const ZeltoDocument* document = nullptr;
        QString email;
        bool admin = false;
        quint64 memberID = 0;
        QDateTime today;
    };
    static Context contextOf(const ZeltoDocument& document, const User& account,
                             const TaskCalendar& calendar);
    // What the task counts in, given how often its member ("me"), its categories, members and
    // tags list it.
    Shares sharesOf(const ZeltoTask& task, const SidebarTaskQuery& query, int mine,
                    const QList<std::pair<quint64, int>>& categories,
                    const QList<std::pair<quint64, int>>& members,
                    const QList<std::pair<QString, int>>& tags) const;
    void add(const Shares& shares, int sign);

    Context m_context;
    bool m_counted = false;
    QHash<quint64, Shares> m_shares;
    QHash<quint64, int> m_categories;
    QHash<quint64, int> m_members;
    QHash<QString, int> m_tags;
    std::array<int, 7> m_focus{};
    int m_completed = 0;
    int m_mine = 0;
    int m_mineDone = 0;
    int m_done = 0;
    int m_tasks = 0;
};
