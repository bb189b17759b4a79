#pragma once

#include "SidebarCounts.h"
#include "SidebarItem.h"
#include "TaskCalendar.h"

#include <QWidget>

#include <functional>
#include <memory>

class SidebarHost;
class SidebarHoverCard;
class SidebarModel;
class SidebarRowDelegate;
class UserInfoViewController;
class ZeltoCategory;
class ZeltoOutlineView;
class ZeltoUser;

// The sidebar of the main window: categories, team, focus filters and tags with their badges.
// Selecting a row fills the task list and the calendar through the host; a member row shows
// the member's card after a rest of the pointer; a double click edits a category; tasks
// dropped on a category or member move there. Main thread.
class SidebarPane : public QWidget
{
    Q_OBJECT
public:
    // The host and the card are observed; the card defaults to the shared one.
    explicit SidebarPane(SidebarHost& host, UserInfoViewController* card = nullptr,
                         QWidget* parent = nullptr);
    ~SidebarPane() override;

    // Builds the rows again from the host's document, counts every task afresh and re-applies
    // the selection without a notification: a running task edit and the task selection are
    // left alone.
    void refreshOutlineViewItem();
    // The same result after a change of just these tasks (and maybe of the categories, members
    // or tags): the rows are built again (a cheap list), but only these tasks are counted
    // again and handed to the task list and calendar, for the row still selected.
    void tasksChanged(const QList<quint64>& taskIDs);
    // The selection handling; `notified` for a selection change the view reports (the user's
    // or a program's), which ends a running task edit and empties the task selection first.
    void outlineViewSelectionDidChange(bool notified = false);
    // Selects a row as the user would; nothing for a row that cannot be selected.
    void selectRow(int row);
    void editCategory();

    ZeltoCategory* sourceViewSelectedCategory() const;
    ZeltoUser* sourceViewSelectedUser() const;
    const SidebarItem* selectedItem() const;

    void setBadgeColor(std::function<QColor(qint64 count)> color);
    void setShowOnlyMyTasks(bool onlyMine) { m_showOnlyMyTasks = onlyMine; }
    void setCalendar(const TaskCalendar& calendar);

    ZeltoOutlineView* outlineView() const { return m_view; }
    SidebarModel* model() const { return m_model; }
    const SidebarCounts& counts() const { return m_counts; }
    SidebarHoverCard* hoverCard() const { return m_hover.get(); }

private:
    void hovered(const QModelIndex& index);
    void updateDashboard();
    // Sets the rows; true when the row that was selected is selected again (unreported).
    bool setItems(QList<SidebarItem> items);

    SidebarHost& m_host;
    ZeltoOutlineView* m_view;
    SidebarModel* m_model;
    SidebarRowDelegate* m_delegate;
    std::unique_ptr<SidebarHoverCard> m_hover;
    TaskCalendar m_calendar;
    SidebarCounts m_counts;
    bool m_showOnlyMyTasks = false;
};
