/*
 * Shows a given list of tasks through a controller, model and view of its own, apart from the main
 * list's. setTasks() feeds the controller, and the view reports back through the delegate methods:
 * a row click becomes the taskClicked signal, a done-box click a command to the host.
 */
#include "ZeltoTaskRowList.h"

#include "ClientSession.h"
#include "MainWindowHost.h"
#include "TaskCommands.h"
#include "TaskListController.h"
#include "TaskListModel.h"
#include "TaskListView.h"
#include "TaskRowLayout.h"

#include <QVBoxLayout>

ZeltoTaskRowList::ZeltoTaskRowList(MainWindowHost& host, QWidget* parent)
    : TaskRowList(parent), m_host(host), m_controller(new TaskListController(TaskCalendar(), this)),
      m_model(new TaskListModel(*m_controller, this)), m_view(new TaskListView(this))
{
    // Set before the first setTasks(), so that even the first list keeps the order it is given in.
    m_controller->setListsInGivenOrder(true);
    m_view->setObjectName(QStringLiteral("searchResultList"));
    m_view->setAccessibleName(tr("Tasks found"));
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setTaskModel(m_model);
    m_view->setTaskDelegate(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

ZeltoTaskRowList::~ZeltoTaskRowList() = default;

void ZeltoTaskRowList::setTasks(const QList<ZeltoTask*>& tasks)
{
    // The document and user may have changed since the last list, so they are fetched again each
    // time.
    m_model->setContext(m_host.session().document(), m_host.session().user());
    m_controller->setTaskList(tasks);
}

void ZeltoTaskRowList::redrawRows()
{
    m_view->viewport()->update();
}

int ZeltoTaskRowList::rowCount() const
{
    return m_model->rowCount();
}

int ZeltoTaskRowList::rowHeight() const
{
    return TaskRowLayout::kRowHeight;
}

void ZeltoTaskRowList::showInfoForItem(ZeltoTask& task)
{
    emit taskClicked(&task);
}

void ZeltoTaskRowList::toggleTaskState(ZeltoTask& task)
{
    // The local task changes when the server's broadcast comes back.
    m_host.commands().toggleTaskState(task);
}
