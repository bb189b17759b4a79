/*
 * Tests a list view that stacks rows of different heights. Its subclass supplies the rows through
 * newItemForRepresentedObject, so each number passed to setContent becomes the height of a label,
 * and the layout can be worked out by adding.
 */
#include "VariableHeightListView.h"

#include "VariableHeightListItem.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each object is the height its row asks for; negative numbers make no row.
class HeightList : public VariableHeightListView
{
protected:
    std::unique_ptr<VariableHeightListItem>
    newItemForRepresentedObject(const QVariant& object) override
    {
        if (object.toInt() < 0)
            return nullptr;
        auto view = std::make_unique<QLabel>(object.toString());
        // The width of 10 is a placeholder; the list stretches the row to its viewport and keeps
        // the height.
        view->resize(10, object.toInt());
        return std::make_unique<VariableHeightListItem>(std::move(view), object);
    }
};

} // namespace

TEST(VariableHeightListView, StacksRowsAsHighAsTheyAskAndAsWideAsTheList)
{
    HeightList list;
    list.resize(200, 100);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // -1 yields no row and no gap. The tops are 0, 40 and 40 + 70 = 110, and 135 in total exceeds
    // the 100 high list, so it can scroll.
    list.setContent({40, -1, 70, 25});
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.contentHeight(), 135);
    const int width = list.viewport()->width();
    EXPECT_EQ(list.itemAt(0)->view()->geometry(), QRect(0, 0, width, 40));
    EXPECT_EQ(list.itemAt(1)->view()->geometry(), QRect(0, 40, width, 70));
    EXPECT_EQ(list.itemAt(2)->view()->geometry(), QRect(0, 110, width, 25));

    list.scrollToObject(25);
    EXPECT_GT(list.verticalScrollBar()->value(), 0) << "the last row is brought into view";

    list.setContent({10});
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.contentHeight(), 10);
}
