/*
 * Connects the sidebar pane with the main window and holds no sidebar logic of its own. Calls from
 * the window go down to the pane; calls from the pane, which knows this object as its host, go out
 * to the session, the commands, the task list, the calendar or the window itself. Session,
 * commands and views are fetched from the host at each call, so none of them is cached here.
 */
#include "ZeltoSidebarArea.h"

#include "CalendarArea.h"
#include "ClientSession.h"
#include "ClientSettings.h"
#include "MainWindowHost.h"
#include "SidebarItemList.h"
#include "SidebarModel.h"
#include "SidebarPane.h"
#include "TaskCommands.h"
#include "TaskListArea.h"

#include <QApplication>
#include <QVBoxLayout>

// The pane receives this object while it is still being constructed. m_host and m_settings are
// declared before m_pane and therefore already bound, should the pane call back from its
// constructor.
ZeltoSidebarArea::ZeltoSidebarArea(MainWindowHost& host, ClientSettings& settings)
    : m_host(host), m_settings(settings), m_pane(new SidebarPane(*this, nullptr, this))
{
    setObjectName(QStringLiteral("sidebar"));
    setAccessibleName(tr("Sidebar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pane);
    // The highlight colour is read once and captured by value, so a later palette change does not
    // reach the badges. The settings are asked anew for each count.
    const QColor normal = QApplication::palette().color(QPalette::Highlight);
    m_pane->setBadgeColor(
        [this, normal](qint64 count) { return m_settings.badgeColorForCount(count, normal); });
}

ZeltoSidebarArea::~ZeltoSidebarArea() = default;

void ZeltoSidebarArea::refreshOutlineViewItem()
{
    // Read before each refresh, so that a changed setting takes effect with the next one.
    // tasksChanged does the same, which keeps full and partial updates counting the same set of
    // tasks.
    m_pane->setShowOnlyMyTasks(m_settings.boolValue(QStringLiteral("dashboardShowOnlyMyTasks")));
    m_pane->refreshOutlineViewItem();
}

void ZeltoSidebarArea::tasksChanged(const QList<quint64>& taskIDs)
{
    m_pane->setShowOnlyMyTasks(m_settings.boolValue(QStringLiteral("dashboardShowOnlyMyTasks")));
    m_pane->tasksChanged(taskIDs);
}

void ZeltoSidebarArea::outlineViewSelectionDidChange()
{
    m_pane->outlineViewSelectionDidChange(false);
}

void ZeltoSidebarArea::selectRow(int row)
{
    m_pane->selectRow(row);
}

ZeltoCategory* ZeltoSidebarArea::sourceViewSelectedCategory() const
{
    return m_pane->sourceViewSelectedCategory();
}

ZeltoUser* ZeltoSidebarArea::sourceViewSelectedUser() const
{
    return m_pane->sourceViewSelectedUser();
}

int ZeltoSidebarArea::focusRow(int index) const
{
    // The row is looked up in the model's current items, so it holds only until the items change.
    return SidebarItemList::focusRow(m_pane->model()->items(), index);
}

ZeltoDocument* ZeltoSidebarArea::document() const
{
    return m_host.session().document();
}

const User* ZeltoSidebarArea::account() const
{
    return m_host.session().user();
}

// The only lock reported is that of the task being edited, so the list has one entry or none;
// identifier 0 means no task is being edited. The list is returned by value, and TaskDropRule
// keeps a reference to the one it is given, so a caller must store it for as long as the rule
// lives.
QList<quint64> ZeltoSidebarArea::heldLocks() const
{
    const quint64 edited = m_host.commands().editedTaskID();
    return edited ? QList<quint64>{edited} : QList<quint64>{};
}

void ZeltoSidebarArea::endTaskEditing()
{
    m_host.commands().endTaskEditing();
}

void ZeltoSidebarArea::clearTaskSelection()
{
    // An empty index set deselects every task.
    m_host.setTaskSelectionIndexSet({});
}

void ZeltoSidebarArea::setShowDoneTasks(bool show)
{
    m_host.taskList().setShowDoneTasks(show);
}

void ZeltoSidebarArea::setUseSeparator(bool use)
{
    m_host.taskList().setUseSeparator(use);
}

void ZeltoSidebarArea::setTaskList(const QList<ZeltoTask*>& tasks)
{
    m_host.taskList().setTaskList(tasks);
}

void ZeltoSidebarArea::setCalendarTasks(const QList<ZeltoTask*>& tasks)
{
    m_host.calendar().setTasks(tasks);
}

void ZeltoSidebarArea::setTaskSortingMode(int mode)
{
    m_host.taskList().setTaskSortingMode(mode);
}

void ZeltoSidebarArea::updateShownTasks(const QList<ShownTaskChange>& changes)
{
    // List and calendar both get the changes, whichever of them is shown, so that the hidden one
    // is not out of date when the user switches to it.
    m_host.taskList().updateShownTasks(changes);
    m_host.calendar().updateShownTasks(changes);
}

bool ZeltoSidebarArea::isCalendarShown() const
{
    return m_host.isCalendarShown();
}

void ZeltoSidebarArea::setSortControlVisible(bool visible)
{
    m_host.taskList().setSortControlVisible(visible);
}

void ZeltoSidebarArea::setAddTaskEnabled(bool enabled)
{
    m_host.setAddTaskEnabled(enabled);
}

void ZeltoSidebarArea::setCategoryMenuItemsVisible(bool deleteVisible, bool editVisible)
{
    m_host.setCategoryMenuItemsVisible(deleteVisible, editVisible);
}

void ZeltoSidebarArea::revalidateToolbarSoon()
{
    m_host.revalidateToolbarSoon();
}

void ZeltoSidebarArea::setDashboardCounts(qint64 open, qint64 done)
{
    m_host.setDashboardCounts(open, done);
}

void ZeltoSidebarArea::setOverallProgress(double fraction)
{
    m_host.setOverallProgress(fraction);
}

void ZeltoSidebarArea::editCategory(const ZeltoCategory& category)
{
    m_host.commands().editCategory(category);
}

bool ZeltoSidebarArea::moveTaskToCategory(ZeltoTask& task, ZeltoCategory& category)
{
    // The commands' result is passed on unchanged, so the pane learns whether the move was made.
    return m_host.commands().moveTaskToCategory(task, category);
}

bool ZeltoSidebarArea::moveTaskToMember(ZeltoTask& task, ZeltoUser& member)
{
    return m_host.commands().moveTaskToMember(task, member);
}
