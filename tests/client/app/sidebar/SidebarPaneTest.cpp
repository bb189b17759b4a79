/*
 * Tests the sidebar pane with real clicks, drops and hover signals against a recording host. The
 * fixture builds a small document of two members, one category and two tasks, refreshes the pane
 * once and then empties the record, so each test sees only the calls it causes. A change to the
 * document or the account is followed by refreshOutlineViewItem where the rows or lists have to
 * take it up. The hover test replaces the pointer position for both the hover logic and the card,
 * which must agree on it.
 */
#include "SidebarPane.h"
#include "AttachedPopupWindow.h"
#include "ClientTestDocuments.h"
#include "EventLoopWait.h"
#include "RecordingSidebarHost.h"
#include "SidebarHoverCard.h"
#include "SidebarModel.h"
#include "TaskPasteboard.h"
#include "UserInfoViewController.h"
#include "ZeltoOutlineView.h"

#include <QAbstractItemModelTester>
#include <QCursor>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace ClientTestDocuments;

const QTimeZone kZone("Europe/Berlin");
// A fixed time, also used as the date of the tasks, so the rows that depend on the day do not
// change with the date of the run.
const QDateTime kNow(QDate(2026, 6, 10), QTime(9, 30), kZone);

class SidebarPaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The host needs its document and account before the refresh, which builds the rows from
        // them.
        host.doc = &document;
        host.user = &user;
        pane.setCalendar(TaskCalendar([] { return kNow; }, kZone));
        pane.resize(240, 600);
        pane.show();
        pane.refreshOutlineViewItem();
        host.calls.clear();
    }

    int rowOf(const QString& title) const
    {
        const QList<SidebarItem>& items = pane.model()->items();
        for (qsizetype row = 0; row < items.size(); ++row) {
            if (items[row].title == title)
                return int(row);
        }
        // A missing title gives -1 and with it an invalid index, so a click on it would not reach
        // the intended row.
        return -1;
    }

    void clickRow(const QString& title)
    {
        const QModelIndex index = pane.model()->index(rowOf(title));
        // Item views receive their mouse events on the viewport, and visualRect is in its
        // coordinates.
        QTest::mouseClick(pane.outlineView()->viewport(), Qt::LeftButton, {},
                          pane.outlineView()->visualRect(index).center());
    }

    void doubleClick(const QPoint& point)
    {
        QWidget* viewport = pane.outlineView()->viewport();
        // The plain click comes first, as with a real double click, so the row is selected before
        // the second press arrives.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
        QMouseEvent press(QEvent::MouseButtonDblClick, point, viewport->mapToGlobal(point),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &press);
    }

    ZeltoDocument document;
    ZeltoUser* me = addMember(document, "me@example.com", "Mia");
    ZeltoUser* zoe = addMember(document, "zoe@example.com", "Zoe");
    ZeltoCategory* work = addCategory(document, "Work");
    // One open and one done task, both in Work and assigned to the same member: lists of either
    // therefore hold 2 tasks, and the dashboard reads "1 1".
    ZeltoTask* open = addTask(document, TaskSpec().title("open").date(kNow), me, work);
    ZeltoTask* done = addTask(document, TaskSpec().title("done").date(kNow).done(true), me, work);
    User user = withRight(withRight(account("me@example.com"), kUserRightsCanEditCategory, true),
                          kUserRightsCanSeeOtherMember, true);
    RecordingSidebarHost host;
    UserInfoViewController card;
    // Comes last because it takes the host and the card, so it is also destroyed before them.
    SidebarPane pane{host, &card};
};

TEST_F(SidebarPaneTest, ModelPassesTheTester)
{
    // In this mode a broken model rule ends the program at once, so the test needs no further
    // check for it.
    QAbstractItemModelTester tester(pane.model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    pane.refreshOutlineViewItem();
    // Without a document the refresh has to empty the model, while the tester still watches the
    // removal.
    host.doc = nullptr;
    pane.refreshOutlineViewItem();
    EXPECT_EQ(pane.model()->rowCount(), 0);
}

TEST_F(SidebarPaneTest, SelectingACategoryRunsTheTableInItsOrder)
{
    clickRow("Work");
    // Compares the complete sequence. The add button goes off first and comes back on only after
    // the lists are set. The list holds 2 tasks in spite of "showDone 0", since leaving out the
    // done one is left to the host.
    EXPECT_EQ(host.calls,
              (QStringList{"endTaskEditing", "clearTaskSelection", "categoryItems 0 0", "addTask 0",
                           "sortControl 1", "showDone 0", "separator 1", "list 2", "calendar 2",
                           "addTask 1", "categoryItems 1 1", "sortControl 1", "revalidate"}))
        << host.calls.join(',').toStdString();
    EXPECT_EQ(pane.sourceViewSelectedCategory(), work);
    EXPECT_EQ(pane.sourceViewSelectedUser(), nullptr);
}

TEST_F(SidebarPaneTest, PrioritiesSortsByPriorityLastAndTheModeStaysForTheNextRow)
{
    clickRow("Priorities");
    // Skips the five calls made before "showDone 0"; the sorting mode must follow both lists.
    EXPECT_EQ(host.calls.mid(5),
              (QStringList{"showDone 0", "separator 0", "list 2", "calendar 2", "sort 3",
                           "addTask 0", "categoryItems 0 0", "sortControl 0", "revalidate"}));
    host.calls.clear();
    clickRow("Work");
    // The blank in "sort " matters, because without it the text would also match "sortControl".
    EXPECT_FALSE(host.calls.join(',').contains("sort ")) << host.calls.join(',').toStdString();
    EXPECT_TRUE(host.calls.contains("sortControl 1"));
}

TEST_F(SidebarPaneTest, RebuildKeepsTheSelectionAndEndsNoEdit)
{
    clickRow("Me");
    host.calls.clear();
    // Dated and assigned like the others, so the member's list grows from 2 to 3 and the dashboard
    // to 2 open and 1 done.
    addTask(document, TaskSpec().title("new").date(kNow), me);
    pane.refreshOutlineViewItem();
    // The selection survives the rebuild, and the missing "endTaskEditing" shows that a refresh
    // does not interrupt somebody who is typing.
    EXPECT_EQ(pane.sourceViewSelectedUser(), me);
    EXPECT_FALSE(host.calls.contains("endTaskEditing"));
    EXPECT_FALSE(host.calls.contains("clearTaskSelection"));
    EXPECT_TRUE(host.calls.contains("list 3")) << host.calls.join(',').toStdString();
    EXPECT_TRUE(host.calls.contains("dashboard 2 1"));

    // The selected member goes: nothing is selected and the lists empty.
    host.calls.clear();
    document.removeUser(me);
    user.setEmail("zoe@example.com");
    clickRow("Zoe");
    document.removeUser(zoe);
    // Drops what the click and the removal recorded, so "list 0" can only come from the refresh.
    host.calls.clear();
    pane.refreshOutlineViewItem();
    EXPECT_EQ(pane.selectedItem(), nullptr);
    EXPECT_TRUE(host.calls.contains("list 0"));
    EXPECT_TRUE(host.calls.contains("sortControl 0"));
}

TEST_F(SidebarPaneTest, DoubleClickEditsARealCategoryOnlyWithTheRight)
{
    const QPoint workPoint =
        pane.outlineView()->visualRect(pane.model()->index(rowOf("Work"))).center();
    doubleClick(workPoint);
    EXPECT_EQ(host.editedCategories, QList<quint64>{work->ID()});
    // The row "None" is no category that can be edited, so the count stays at the 1 from the
    // double click.
    clickRow("None");
    pane.editCategory();
    EXPECT_EQ(host.editedCategories.size(), 1);
    // The host hands out a pointer to this account, so the withdrawn right holds for the next call
    // without a refresh.
    user.rights().insert(kUserRightsCanEditCategory, false);
    clickRow("Work");
    pane.editCategory();
    EXPECT_EQ(host.editedCategories.size(), 1);
}

TEST_F(SidebarPaneTest, DroppedTasksMoveAndGoOutAsOneUpdateEach)
{
    addCategory(document, "Home");
    pane.refreshOutlineViewItem();
    QMimeData data;
    data.setData(kZeltoTaskDraggedType, TaskPasteboard::encode({open->ID(), done->ID()}));
    const QModelIndex homeRow = pane.model()->index(rowOf("Home"));
    // Row 0 without a parent is how Qt describes a drop between rows, while row -1 with a parent
    // means onto that row. Only the second can name a category.
    EXPECT_FALSE(pane.model()->canDropMimeData(&data, Qt::MoveAction, 0, 0, QModelIndex()))
        << "between rows";
    EXPECT_FALSE(pane.model()->canDropMimeData(&data, Qt::MoveAction, -1, 0,
                                               pane.model()->index(rowOf("Work"))))
        << "already there";
    ASSERT_TRUE(pane.model()->canDropMimeData(&data, Qt::MoveAction, -1, 0, homeRow));
    ASSERT_TRUE(pane.model()->dropMimeData(&data, Qt::MoveAction, -1, 0, homeRow));
    // The moves come in the order of the dragged identifiers.
    EXPECT_EQ(host.moves, (QStringList{"open to Home", "done to Home"}));
    // The lists follow once the drop has finished.
    ASSERT_TRUE(waitUntil([&] { return host.calls.contains("dashboard 1 1"); }));
}

TEST_F(SidebarPaneTest, MemberCardAfterTheRestOnAMemberRowAndGoneOnAnotherRow)
{
    // Only the reports below count: the real pointer stays away, and what the window's
    // showing reported has been handled.
    QCursor::setPos(-1000, -1000);
    spinEventLoop(50);
    // Shortens the rest needed before the card appears, which is why it is pending and not yet
    // visible right after the signal.
    pane.hoverCard()->setDelay(20);
    QWidget* viewport = pane.outlineView()->viewport();
    const QModelIndex zoeRow = pane.model()->index(rowOf("Zoe"));
    // Both lambdas refer to this one variable, so a single assignment moves the pointer for the
    // hover logic and the card alike.
    QPoint pointer = viewport->mapToGlobal(pane.outlineView()->visualRect(zoeRow).center());
    pane.hoverCard()->setPointerPosition([&pointer] { return pointer; });
    card.setPointerPosition([&pointer] { return pointer; });
    emit pane.outlineView()->mouseEnteredItem(zoeRow);
    EXPECT_TRUE(pane.hoverCard()->isPending());
    EXPECT_FALSE(card.isVisible());
    ASSERT_TRUE(waitUntil([&] { return card.isVisible(); }));
    EXPECT_EQ(card.representedUserID(), zoe->ID());
    EXPECT_EQ(card.email(), QString("zoe@example.com"));

    // Onto the card: it stays, to be left later.
    pointer = card.containerWindow()->frameGeometry().center();
    // An invalid index reports that the pointer left the rows. The card may now hide, but stays
    // because the pointer was put over it beforehand.
    emit pane.outlineView()->mouseExitedItem(QModelIndex());
    EXPECT_TRUE(card.isVisible());
    EXPECT_TRUE(card.canHide());

    const QModelIndex late = pane.model()->index(rowOf("Late"));
    pointer = viewport->mapToGlobal(pane.outlineView()->visualRect(late).center());
    // A row that is no member closes the card at once and starts no new wait, hence the checks
    // without waitUntil.
    emit pane.outlineView()->mouseMovedItem(late);
    EXPECT_FALSE(card.isVisible());
    EXPECT_EQ(card.representedUserID(), 0u);
    EXPECT_FALSE(pane.hoverCard()->isPending());
}

} // namespace
