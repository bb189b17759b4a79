#pragma once

#include "SidebarItem.h"

#include <QDateTime>
#include <QList>
#include <QString>

class TaskCalendar;
class User;
class ZeltoDocument;
class ZeltoTask;

// The tasks and counts behind each sidebar row: the lists a selection shows, the badge
// numbers, the dashboard counters and the overall progress. "My tasks" are those the
// account's member lists; identifiers that resolve to no task are skipped everywhere. Today
// and tomorrow are fixed when the query is made.
class SidebarTaskQuery
{
public:
    SidebarTaskQuery(const ZeltoDocument& document, const User& account,
                     const TaskCalendar& calendar);

    QList<ZeltoTask*> myTasks() const;
    // The tasks a selected row gives the list and the calendar, done ones included.
    QList<ZeltoTask*> tasksFor(const SidebarItem& item) const;
    // How often tasksFor(item) holds the task (more than once when a record lists it twice).
    int countOf(const SidebarItem& item, const ZeltoTask& task) const;
    // The number on the row's badge; 0 for a header.
    int badgeNumber(const SidebarItem& item) const;
    // Whether the task, one of mine, belongs to the focus filter (Completed: done).
    bool inFocus(const ZeltoTask& task, int type) const;
    // The name of the row's image; empty for a header or a member with an icon of its own.
    static QString iconName(const SidebarItem& item);

    struct Dashboard
    {
        int open = 0;
        int done = 0;
    };
    Dashboard dashboard(bool onlyMyTasks) const;

    struct Progress
    {
        double fraction = 0;
        QString label; // "66%": truncated, not rounded
    };
    Progress overallProgress() const;

    const QDateTime& today() const { return m_today; }
    const QDateTime& tomorrow() const { return m_tomorrow; }

private:
    QList<ZeltoTask*> resolved(const QList<quint64>& identifiers) const;
    QList<ZeltoTask*> focusTasks(int type) const;
    QList<ZeltoTask*> completedTasks() const;

    const ZeltoDocument& m_document;
    const User& m_account;
    QDateTime m_today;
    QDateTime m_tomorrow;
};
