#include "TaskListView.h"
#include "ClientTestDocuments.h"
#include "TaskListController.h"
#include "TaskListDelegate.h"
#include "TaskListModel.h"
#include "TaskPasteboard.h"
#include "TaskRowLayout.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace ClientTestDocuments;

class RecordingDelegate : public TaskListDelegate
{
public:
    QStringList calls;
    void showInfoForItem(ZeltoTask& task) override { calls << "info " + task.title(); }
    void editSelectedTask(ZeltoTask& task) override { calls << "edit " + task.title(); }
    void toggleTaskState(ZeltoTask& task) override { calls << "toggle " + task.title(); }
    void showCommentFor(ZeltoTask& task) override { calls << "comments " + task.title(); }
};

class TaskListViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model.setContext(&document, &user);
        view.setTaskModel(&model);
        view.setTaskDelegate(&delegate);
        view.resize(400, 300);
        view.show();
        controller.setTaskList({mine, locked, theirs});
    }

    QRect rowRect(const ZeltoTask* task) const
    {
        return view.visualRect(model.index(controller.rowOfTask(task)));
    }
    void click(const QPoint& point)
    {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, point);
    }
    void doubleClick(const QPoint& point)
    {
        click(point);
        QMouseEvent event(QEvent::MouseButtonDblClick, point, view.viewport()->mapToGlobal(point),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &event);
    }

    ZeltoDocument document;
    ZeltoUser* me = addMember(document, "me@example.com", "Me");
    ZeltoUser* other = addMember(document, "other@example.com", "Other");
    ZeltoTask* mine = addTask(document, TaskSpec().title("mine").noDueDate(true), me);
    ZeltoTask* locked =
        addTask(document, TaskSpec().title("locked").noDueDate(true).locked(true), me);
    ZeltoTask* theirs = addTask(document, TaskSpec().title("theirs").noDueDate(true), other);
    User user = account("me@example.com");
    TaskListController controller;
    TaskListModel model{controller};
    TaskListView view;
    RecordingDelegate delegate;
};

TEST_F(TaskListViewTest, ModelPassesTheTester)
{
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    controller.setTaskList({mine});
    controller.section(TaskListController::NoDueDate)->setExpand(false);
    controller.setTaskList({});
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(TaskListViewTest, ClicksReachTheDelegateByPart)
{
    struct Case
    {
        const char* name;
        ZeltoTask* task;
        bool onDoneBox;
        bool twice;
        QStringList calls;
    };
    const Case cases[] = {
        {"single click", mine, false, false, {"info mine"}},
        {"double click", mine, false, true, {"info mine", "info mine", "edit mine"}},
        {"done box", mine, true, false, {"toggle mine"}},
        {"done box of a locked task", locked, true, false, {}},
        {"no done box on another's task: the row's click", theirs, true, false, {"info theirs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate.calls.clear();
        const QRect row = rowRect(c.task);
        const QPoint point = c.onDoneBox ? TaskRowLayout::forTask(row).doneBox.center()
                                         : QPoint(row.center().x(), row.center().y());
        if (c.twice)
            doubleClick(point);
        else
            click(point);
        EXPECT_EQ(delegate.calls, c.calls) << delegate.calls.join(',').toStdString();
    }
    EXPECT_FALSE(mine->done()) << "a click never changes the local task";
}

TEST_F(TaskListViewTest, DisclosureCollapsesTheSectionAndSelectionSurvivesRebuilds)
{
    view.selectionModel()->select(model.index(controller.rowOfTask(theirs)),
                                  QItemSelectionModel::ClearAndSelect);
    controller.setTaskList({mine, locked, theirs});
    EXPECT_EQ(view.selectedTasks(), QList<ZeltoTask*>{theirs});

    const QRect header = view.visualRect(model.index(0));
    click(TaskRowLayout::forHeader(header).disclosure.center());
    EXPECT_FALSE(controller.section(TaskListController::NoDueDate)->expand());
    EXPECT_EQ(model.rowCount(), 1);
    click(TaskRowLayout::forHeader(header).disclosure.center());
    EXPECT_EQ(model.rowCount(), 4);
}

TEST_F(TaskListViewTest, DragCarriesTheTasksInRowOrderAndRefusesALockedOne)
{
    const QModelIndex first = model.index(controller.rowOfTask(mine));
    const QModelIndex third = model.index(controller.rowOfTask(theirs));
    const std::unique_ptr<QMimeData> data(model.mimeData({third, first}));
    ASSERT_TRUE(data);
    EXPECT_EQ(TaskPasteboard::decode(data->data(kZeltoTaskDraggedType)),
              (QVariantList{mine->ID(), theirs->ID()}));
    const std::unique_ptr<QMimeData> refused(
        model.mimeData({first, model.index(controller.rowOfTask(locked))}));
    EXPECT_FALSE(refused);
    EXPECT_FALSE(model.flags(model.index(0)) & Qt::ItemIsDragEnabled) << "headers stay";
}

} // namespace

// A list says so when it is empty, and only then.
TEST_F(TaskListViewTest, AnEmptyListSaysNoTasks)
{
    EXPECT_FALSE(view.emptyLabel().isVisible());
    controller.setTaskList({});
    EXPECT_TRUE(view.emptyLabel().isVisible());
    EXPECT_EQ(view.emptyLabel().text(), QStringLiteral("No tasks"));
    EXPECT_EQ(view.emptyLabel().geometry(), view.viewport()->rect());
    controller.setTaskList({mine});
    EXPECT_FALSE(view.emptyLabel().isVisible());
}

// Rows fit the list's width: however many, and with the vertical scroll bar a long list brings,
// nothing is left to scroll to sideways and each row ends at the list's right edge.
TEST_F(TaskListViewTest, ManyRowsFitTheWidthWithoutASidewaysScrollBar)
{
    QList<ZeltoTask*> many;
    for (int n = 0; n < 2000; ++n)
        many.append(addTask(document, TaskSpec().title(QStringLiteral("task %1").arg(n)), me));
    controller.setTaskList(many);
    QApplication::processEvents();
    ASSERT_TRUE(view.verticalScrollBar()->isVisible());
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    const QRect last = view.visualRect(model.index(model.rowCount() - 1));
    EXPECT_EQ(last.width(), view.viewport()->width());
    view.resize(300, 300);
    QApplication::processEvents();
    EXPECT_EQ(view.visualRect(model.index(1)).width(), view.viewport()->width());
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
}
