/*
 * Drives the sections as a user would, by clicking their headers, and checks where the shown views
 * stand and whether they are visible. The views are created outside and lent to the sections, so
 * the tests also check who owns them and delete them themselves.
 */
#include "InspectorSectionsView.h"

#include "EventLoopWait.h"

#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QWidget* viewOfHeight(int height)
{
    auto* view = new QWidget;
    view->resize(250, height);
    return view;
}

} // namespace

TEST(InspectorSectionsView, ShowsEachViewAtItsHeightAndFoldsItAway)
{
    InspectorSectionsView sections;
    sections.resize(250, 500);
    QWidget* task = viewOfHeight(120);
    QWidget* comments = viewOfHeight(200);
    sections.setSections({{QStringLiteral("Task"), task}, {QStringLiteral("Comments"), comments}});
    sections.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sections));
    EXPECT_EQ(sections.titles(), (QStringList{QStringLiteral("Task"), QStringLiteral("Comments")}));
    EXPECT_EQ(task->height(), 120);
    EXPECT_EQ(comments->height(), 200);

    task->resize(250, 300);
    // The sections take over a view's new height when relayout is called. The wait of 0 then lets
    // pending layout events run before the heights are read.
    sections.relayout();
    QTest::qWait(0);
    EXPECT_EQ(task->height(), 300);
    // The second view must have moved below the 300 pixels of the first.
    EXPECT_GT(comments->mapTo(&sections, QPoint()).y(), 300);

    auto* header = sections.findChild<QToolButton*>(QStringLiteral("sectionHeader_Task"));
    ASSERT_TRUE(header);
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_FALSE(sections.isExpanded(QStringLiteral("Task")));
    EXPECT_FALSE(task->isVisibleTo(&sections));
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_TRUE(sections.isExpanded(QStringLiteral("Task")));
    EXPECT_TRUE(task->isVisibleTo(&sections));

    sections.setAnimationsEnabled(true);
    QTest::mouseClick(header, Qt::LeftButton);
    // With animations on, folding takes time, so visibility is awaited here instead of being
    // checked right after the click.
    EXPECT_TRUE(waitUntil([&] { return !task->isVisibleTo(&sections); }));
    delete task;
    delete comments;
}

TEST(InspectorSectionsView, NewSectionsGiveTheOldViewsBack)
{
    InspectorSectionsView sections;
    // A QPointer turns null when its widget is destroyed, which shows whether replacing the
    // sections deleted the view.
    QPointer<QWidget> documents = viewOfHeight(80);
    sections.setSections(
        {{QStringLiteral("Task"), viewOfHeight(10)}, {QStringLiteral("Documents"), documents}});
    sections.setSections({{QStringLiteral("Task"), viewOfHeight(10)}});
    ASSERT_TRUE(documents) << "a view is shown, not owned";
    EXPECT_EQ(documents->parent(), nullptr);
    EXPECT_EQ(sections.titles(), QStringList{QStringLiteral("Task")});
    delete documents;
}
