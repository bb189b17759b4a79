/*
 * Joins the host window to one controller, model and view. Task lists and display settings go down
 * from the host to the controller, while selection changes, row clicks and done-box clicks go up
 * to the host and its commands. A toggled task is not changed here: the command goes out, and its
 * effect later returns through receivedCommandApplied(), which informs the model. selectRows() and
 * updateShownTasks() mute the selection model while they work, so their changes are not echoed to
 * the host.
 */
#include "ZeltoTaskListArea.h"

#include "ClientSession.h"
#include "MainWindowHost.h"
#include "ReceivedCommandApplier.h"
#include "TaskCommands.h"
#include "TaskListController.h"
#include "TaskListModel.h"
#include "TaskListView.h"
#include "ZeltoDocument.h"
#include "ZeltoTaskRowList.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

ZeltoTaskListArea::ZeltoTaskListArea(MainWindowHost& host)
    : m_host(host), m_controller(new TaskListController(TaskCalendar(), this)),
      m_model(new TaskListModel(*m_controller, this)), m_view(new TaskListView(this)),
      m_sortControl(new QWidget(this)), m_sortButtons(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("taskListArea"));
    setAccessibleName(tr("Tasks"));
    m_sortControl->setObjectName(QStringLiteral("sortControl"));
    m_sortControl->setAccessibleName(tr("Sort tasks"));
    auto* sortLayout = new QHBoxLayout(m_sortControl);
    sortLayout->setContentsMargins(8, 4, 8, 4);
    sortLayout->setSpacing(0);
    sortLayout->addStretch();
    const struct
    {
        const char* name;
        const char* title;
    } modes[] = {{"sortByDueDate", "Due Date"},
                 {"sortByTitle", "Title"},
                 {"sortByTag", "Tag"},
                 {"sortByPriority", "Priority"}};
    // The loop index becomes the button's group id, and idClicked passes that id on as the sorting
    // mode. The order of the table therefore fixes the mode numbers: a click on "Tag" sends 2.
    for (int mode = 0; mode < 4; ++mode) {
        auto* button = new QToolButton(m_sortControl);
        button->setObjectName(QString::fromLatin1(modes[mode].name));
        button->setText(tr(modes[mode].title));
        button->setAccessibleName(tr("Sort by %1").arg(button->text()));
        button->setCheckable(true);
        button->setAutoRaise(true);
        m_sortButtons->addButton(button, mode);
        sortLayout->addWidget(button);
    }
    sortLayout->addStretch();
    // setChecked() does not fire idClicked, so this marks the button without setting a mode in the
    // controller.
    m_sortButtons->button(0)->setChecked(true);
    connect(m_sortButtons, &QButtonGroup::idClicked, m_controller,
            &TaskListController::setTaskSortingMode);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_sortControl);
    layout->addWidget(m_view, 1);
    m_view->setTaskModel(m_model);
    m_view->setTaskDelegate(this);
    // A view has no selection model before it has a model, so this must come after setTaskModel().
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ZeltoTaskListArea::reportSelection);
    // Connected after the view, which finds its selection again first.
    const auto changed = [this] {
        emit rowsChanged();
    };
    connect(m_model, &QAbstractItemModel::modelReset, this, changed);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, changed);
}

// Only a registered area unregisters; one that never received a list was never added to the host.
ZeltoTaskListArea::~ZeltoTaskListArea()
{
    if (m_observing)
        m_host.removeReceivedCommandObserver(this);
}

void ZeltoTaskListArea::setTaskList(const QList<ZeltoTask*>& tasks)
{
    // Observing starts with the first list: the host's other parts exist by then.
    if (!m_observing) {
        m_host.addReceivedCommandObserver(this);
        m_observing = true;
    }
    // The context goes first, so the model already has the current document and user when the
    // controller takes the new tasks.
    m_model->setContext(m_host.session().document(), m_host.session().user());
    m_controller->setTaskList(tasks);
}

void ZeltoTaskListArea::updateShownTasks(const QList<ShownTaskChange>& changes)
{
    // As after a whole new list, the selection follows its tasks unreported: rows that move
    // keep it, rows that go take it with them.
    const QSignalBlocker blocker(m_view->selectionModel());
    m_controller->updateTasks(changes);
    // The view does not hear of selection changes while its selection model is muted, so the
    // repaint is requested by hand.
    m_view->viewport()->update();
}

void ZeltoTaskListArea::setShowDoneTasks(bool show)
{
    m_controller->setShowDoneTasks(show);
}

void ZeltoTaskListArea::setUseSeparator(bool useSeparator)
{
    m_controller->setUseSeparator(useSeparator);
}

// Checking a button does not count as a click, so the controller is told separately. A mode
// without a button leaves the checked button as it is but still reaches the controller.
void ZeltoTaskListArea::setTaskSortingMode(int mode)
{
    if (QAbstractButton* button = m_sortButtons->button(mode))
        button->setChecked(true);
    m_controller->setTaskSortingMode(mode);
}

void ZeltoTaskListArea::setSortControlVisible(bool visible)
{
    m_sortControl->setVisible(visible);
}

ZeltoTask* ZeltoTaskListArea::taskAtRow(int row) const
{
    return m_model->rowAt(row).task;
}

int ZeltoTaskListArea::indexForTask(const ZeltoTask* task) const
{
    return m_controller->rowOfTask(task);
}

void ZeltoTaskListArea::selectRows(const QList<int>& rows)
{
    // Rows 2 and 5 become two one-row ranges, so the rows between them stay unselected. An empty
    // list clears the selection.
    QItemSelection selection;
    for (int row : rows)
        selection.select(m_model->index(row), m_model->index(row));
    // The host set it: it is not reported back.
    const QSignalBlocker blocker(m_view->selectionModel());
    m_view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_view->viewport()->update();
}

void ZeltoTaskListArea::scrollToRow(int row)
{
    m_view->scrollTo(m_model->index(row));
}

QList<TaskListSection> ZeltoTaskListArea::displayedSections() const
{
    QList<TaskListSection> sections;
    for (const TaskSeparator* separator : m_controller->displayedCategory())
        sections.append(TaskListSection{separator->title(), separator->elements()});
    return sections;
}

// The new list has a controller and model of its own, so filling it leaves this area's rows and
// selection alone.
std::unique_ptr<TaskRowList> ZeltoTaskListArea::createRowList(QWidget* parent)
{
    return std::make_unique<ZeltoTaskRowList>(m_host, parent);
}

// selectedRows() promises no row order, so the rows are sorted: selecting 5 and then 2 reports 2,
// 5. An emptied selection is reported as an empty list.
void ZeltoTaskListArea::reportSelection()
{
    QList<int> rows;
    for (const QModelIndex& index : m_view->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    m_host.setTaskSelectionIndexSet(rows);
}

void ZeltoTaskListArea::showInfoForItem(ZeltoTask& task)
{
    emit rowClicked(&task);
    m_host.commands().showInfoForTask(&task);
}

// The task argument is ignored: the command works from the selection, which the host knows through
// reportSelection().
void ZeltoTaskListArea::editSelectedTask(ZeltoTask&)
{
    m_host.commands().editSelectedTask();
}

void ZeltoTaskListArea::toggleTaskState(ZeltoTask& task)
{
    // The local task changes when the server's broadcast comes back.
    m_host.commands().toggleTaskState(task);
}

// The effect carries an ID, not a pointer, so the task is looked up in the document as it stands
// after the command.
void ZeltoTaskListArea::receivedCommandApplied(const ReceivedCommandEffect& effect)
{
    if (!effect.taskDidUpdate || !m_host.session().document())
        return;
    m_model->taskDidUpdate(m_host.session().document()->taskForID(effect.changedTaskID));
}
