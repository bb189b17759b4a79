#include "SidebarPane.h"

#include "LightPanePalette.h"
#include "ShownTaskChange.h"
#include "SidebarHost.h"
#include "SidebarHoverCard.h"
#include "SidebarItemList.h"
#include "SidebarModel.h"
#include "SidebarRowDelegate.h"
#include "SidebarSelection.h"
#include "SidebarTaskQuery.h"
#include "TaskPasteboard.h"
#include "User.h"
#include "UserInfoViewController.h"
#include "ZeltoDocument.h"
#include "ZeltoOutlineView.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

SidebarPane::SidebarPane(SidebarHost& host, UserInfoViewController* card, QWidget* parent)
    : QWidget(parent), m_host(host), m_view(new ZeltoOutlineView(this)),
      m_model(new SidebarModel(this)), m_delegate(new SidebarRowDelegate(this))
{
    setObjectName(QStringLiteral("sidebarPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    m_view->setObjectName(QStringLiteral("sidebarOutlineView"));
    m_view->setAccessibleName(tr("Sidebar"));
    m_view->setHeaderHidden(true);
    m_view->setRootIsDecorated(false);
    m_view->setItemsExpandable(false);
    m_view->setIndentation(0);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setAcceptDrops(true);
    m_view->setDropIndicatorShown(true);
    m_view->setDragDropMode(QAbstractItemView::DropOnly);
    m_view->setDefaultDropAction(Qt::MoveAction);
    m_view->setItemDelegate(m_delegate);
    m_view->setModel(m_model);
    const QColor ground(221, 227, 234);
    m_view->setPalette(LightPanePalette::make(ground, ground));

    m_model->setCalendar(m_calendar);
    m_model->setHeldLocks([this] { return m_host.heldLocks(); });
    m_model->setDropHandler([this](const QList<ZeltoTask*>& tasks, const SidebarItem& target) {
        QList<quint64> moved;
        for (ZeltoTask* task : tasks) {
            if (target.category)
                m_host.moveTaskToCategory(*task, *target.category);
            else
                m_host.moveTaskToMember(*task, *target.member);
            moved.append(task->ID());
        }
        // The local copy changed: the counts follow at once, the lists once the drop has
        // finished.
        const ZeltoDocument* document = m_host.document();
        const User* account = m_host.account();
        if (document && account && m_counts.update(*document, *account, m_calendar, moved)) {
            m_model->countsChanged();
            updateDashboard();
        }
        QTimer::singleShot(0, this, [this, moved] { tasksChanged(moved); });
    });

    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { outlineViewSelectionDidChange(true); });
    connect(m_view, &QAbstractItemView::doubleClicked, this, &SidebarPane::editCategory);

    m_hover = std::make_unique<SidebarHoverCard>(
        *m_view->viewport(), card ? *card : UserInfoViewController::sharedInstance());
    connect(m_view, &ZeltoOutlineView::mouseEnteredItem, this, &SidebarPane::hovered);
    connect(m_view, &ZeltoOutlineView::mouseMovedItem, this, &SidebarPane::hovered);
    connect(m_view, &ZeltoOutlineView::mouseExitedItem, this,
            [this] { m_hover->hideUserInfoFor(); });
}

// Defined here because the unique_ptr needs the complete SidebarHoverCard, which the header only
// declares. The hover card goes with the members, before QWidget deletes the view whose viewport
// it refers to.
SidebarPane::~SidebarPane() = default;

void SidebarPane::setBadgeColor(std::function<QColor(qint64 count)> color)
{
    m_delegate->setBadgeColor(std::move(color));
    // The colour is not model data, so no model signal would make the view repaint.
    m_view->viewport()->update();
}

void SidebarPane::setCalendar(const TaskCalendar& calendar)
{
    // Kept in two places: the pane's copy serves the task lists and the dashboard, the model's
    // copy the badges. Lists and counts already handed to the host are not renewed here.
    m_calendar = calendar;
    m_model->setCalendar(calendar);
}

const SidebarItem* SidebarPane::selectedItem() const
{
    const QModelIndexList rows = m_view->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : m_model->itemAt(rows.front().row());
}

ZeltoCategory* SidebarPane::sourceViewSelectedCategory() const
{
    const SidebarItem* item = selectedItem();
    return item && item->isItem() ? item->category : nullptr;
}

ZeltoUser* SidebarPane::sourceViewSelectedUser() const
{
    const SidebarItem* item = selectedItem();
    return item && item->isItem() ? item->member : nullptr;
}

bool SidebarPane::setItems(QList<SidebarItem> items)
{
    const SidebarItem* selected = selectedItem();
    const std::optional<SidebarItem> kept =
        selected ? std::optional<SidebarItem>(*selected) : std::nullopt;
    m_model->setItems(std::move(items));
    // A reset clears the selection: restore it unreported, so nothing ends.
    const int row = kept ? m_model->rowOf(*kept) : -1;
    if (row >= 0) {
        const QSignalBlocker blocker(m_view->selectionModel());
        m_view->selectionModel()->select(m_model->index(row), QItemSelectionModel::ClearAndSelect);
        m_view->selectionModel()->setCurrentIndex(m_model->index(row),
                                                  QItemSelectionModel::NoUpdate);
    }
    m_view->viewport()->update();
    return !kept || row >= 0;
}

void SidebarPane::refreshOutlineViewItem()
{
    ZeltoDocument* document = m_host.document();
    const User* account = m_host.account();
    m_model->setContext(document, account);
    m_model->setCounts(&m_counts);
    m_hover->setDocument(document);
    if (document && account)
        m_counts.recount(*document, *account, m_calendar);
    else
        m_counts.clear();
    setItems(account ? SidebarItemList::build(document, *account) : QList<SidebarItem>());
    updateDashboard();
    outlineViewSelectionDidChange(false);
}

namespace {

// The same rows, each for the very same record, under the same titles.
bool sameRows(const QList<SidebarItem>& a, const QList<SidebarItem>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const SidebarItem& x, const SidebarItem& y) {
                          return x.isSameRow(y) && x.title == y.title && x.category == y.category &&
                                 x.member == y.member && x.tagObject == y.tagObject;
                      });
}

} // namespace

void SidebarPane::tasksChanged(const QList<quint64>& taskIDs)
{
    ZeltoDocument* document = m_host.document();
    const User* account = m_host.account();
    if (!document || !account) {
        refreshOutlineViewItem();
        return;
    }
    QList<SidebarItem> items = SidebarItemList::build(document, *account);
    const bool rowsKept = sameRows(items, m_model->items());
    const bool selectionKept = rowsKept || setItems(std::move(items));
    if (!m_counts.update(*document, *account, m_calendar, taskIDs))
        m_counts.recount(*document, *account, m_calendar);
    m_model->countsChanged();
    updateDashboard();
    const SidebarItem* selected = selectedItem();
    if (!selectionKept || !selected || !selected->isItem()) {
        // The selected row went with its record: the list shows what is selected now.
        outlineViewSelectionDidChange(false);
        return;
    }
    const SidebarTaskQuery query(*document, *account, m_calendar);
    QList<ShownTaskChange> changes;
    changes.reserve(taskIDs.size());
    for (quint64 taskID : taskIDs) {
        ZeltoTask* task = document->taskForID(taskID);
        changes.append(ShownTaskChange{taskID, task, task ? query.countOf(*selected, *task) : 0});
    }
    m_host.updateShownTasks(changes);
}

void SidebarPane::updateDashboard()
{
    const ZeltoDocument* document = m_host.document();
    const User* account = m_host.account();
    if (!document || !account) {
        m_host.setDashboardCounts(0, 0);
        m_host.setOverallProgress(0);
        return;
    }
    const SidebarTaskQuery::Dashboard counts = m_counts.dashboard(m_showOnlyMyTasks);
    m_host.setDashboardCounts(counts.open, counts.done);
    m_host.setOverallProgress(m_counts.completedFraction());
}

// May be entered again from its own end: when deselectAll clears a selected header, the view's
// signal calls this with notified true and no row selected.
void SidebarPane::outlineViewSelectionDidChange(bool notified)
{
    if (notified) {
        m_host.endTaskEditing();
        m_host.clearTaskSelection();
    }
    // The controls go to a neutral state first and get their final values only after the task list
    // has been filled.
    m_host.setCategoryMenuItemsVisible(false, false);
    m_host.setAddTaskEnabled(false);
    m_host.setSortControlVisible(true);

    const ZeltoDocument* document = m_host.document();
    const User* account = m_host.account();
    SidebarSelection selection;
    if (document && account) {
        const SidebarTaskQuery query(*document, *account, m_calendar);
        selection = SidebarSelection::of(selectedItem(), query, *account, *document,
                                         !m_host.isCalendarShown());
    } else {
        selection.sortControlVisible = selectedItem() != nullptr;
    }

    // An empty optional leaves the host's setting as it was. The tasks are the exception: there it
    // stands for an empty list, so that the tasks of the previous row do not remain. The calls
    // keep the order that SidebarHost lays down, with the sorting mode after the lists.
    if (selection.showDoneTasks)
        m_host.setShowDoneTasks(*selection.showDoneTasks);
    if (selection.useSeparator)
        m_host.setUseSeparator(*selection.useSeparator);
    const QList<ZeltoTask*> tasks = selection.tasks.value_or(QList<ZeltoTask*>());
    m_host.setTaskList(tasks);
    m_host.setCalendarTasks(tasks);
    if (selection.taskSortingMode)
        m_host.setTaskSortingMode(*selection.taskSortingMode);
    m_host.setAddTaskEnabled(selection.addTaskEnabled);
    m_host.setCategoryMenuItemsVisible(selection.deleteCategoryVisible,
                                       selection.editCategoryVisible);
    m_host.setSortControlVisible(selection.sortControlVisible);
    m_host.revalidateToolbarSoon();
    // A header selected by program: nothing stays selected (reported, as the user's would be).
    if (selection.deselectAll)
        m_view->selectionModel()->clearSelection();
}

void SidebarPane::selectRow(int row)
{
    const QModelIndex index = m_model->index(row);
    // A row out of range gives an invalid index, and headers lack the selectable flag, so both are
    // ignored.
    if (!index.isValid() || !(m_model->flags(index) & Qt::ItemIsSelectable))
        return;
    // Selecting the row that is already selected changes nothing, so no signal comes and the task
    // list is not filled again.
    m_view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void SidebarPane::editCategory()
{
    const User* account = m_host.account();
    const ZeltoDocument* document = m_host.document();
    ZeltoCategory* category = sourceViewSelectedCategory();
    // Checked here because this is public as well as the double click's slot. The category that
    // uncategorizedTasks() returns is refused whatever the account's rights.
    if (!account || !document || !account->canEditCategory() || !category ||
        category == document->uncategorizedTasks())
        return;
    m_host.editCategory(*category);
}

void SidebarPane::hovered(const QModelIndex& index)
{
    // Over empty space the index is invalid and itemAt() gives null, which hides the card just as
    // a row without a member does.
    const SidebarItem* item = m_model->itemAt(index.row());
    if (index.isValid() && item && item->member)
        m_hover->showUserInfoFor(*item->member);
    else
        m_hover->hideUserInfoFor();
}
