/*
 * Checks how sidebar rows look: the badge colour the settings choose for a count, and the cell the
 * row delegate makes of a model row. The fixture fills a model from a document with two open tasks
 * in one category, looks a row up by its title and hands its index to the delegate. The tests then
 * change a task in that same document and ask for the cell again.
 */
#include "ClientSettings.h"
#include "ClientTestDocuments.h"
#include "LightPanePalette.h"
#include "SidebarItemList.h"
#include "SidebarModel.h"
#include "SidebarRowDelegate.h"
#include "ZDSourceListCell.h"

#include <QStyleOptionViewItem>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace ClientTestDocuments;

TEST(SidebarBadgeColour, ThresholdsAtNineTenTwentyAndNegativeOnesNeverReached)
{
    QTemporaryDir dir;
    ClientSettings settings(dir.filePath("client.ini"));
    settings.registerDefaults();
    settings.setValue("mediumTaskCountColor", QColor(Qt::yellow).name());
    settings.setValue("highTaskCountColor", QColor(Qt::red).name());
    const QColor focus(Qt::blue);
    struct Case
    {
        qint64 medium;
        qint64 high;
        qint64 count;
        QColor expected;
    };
    // A threshold is met from its own value on: with 10 and 20, a count of 9 keeps the focus
    // colour, 10 and 19 are medium, 20 is high. A negative threshold is switched off, so with high
    // at -5 a count of 3 stays medium. Zero is a real threshold, and the high colour wins when
    // both are met.
    const Case cases[] = {
        {10, 20, 9, focus},    {10, 20, 10, Qt::yellow}, {10, 20, 19, Qt::yellow},
        {10, 20, 20, Qt::red}, {-1, 20, 15, focus},      {0, -5, 3, Qt::yellow},
        {0, 0, 0, Qt::red},
    };
    for (const Case& c : cases) {
        settings.setValue("mediumTaskCount", c.medium);
        settings.setValue("highTaskCount", c.high);
        EXPECT_EQ(settings.badgeColorForCount(c.count, focus), c.expected)
            << c.medium << " " << c.high << " " << c.count;
    }
}

class SidebarRowLookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model.setContext(&document, &user);
        model.setItems(SidebarItemList::build(&document, user));
        // Switches at 2, the number of open tasks at the start, so finishing one of them must turn
        // the badge from red to blue.
        delegate.setBadgeColor([](qint64 count) { return count >= 2 ? Qt::red : Qt::blue; });
        option.rect = QRect(0, 0, 220, 26);
        // The sidebar's own colours, as its pane gives them to its rows.
        option.palette = LightPanePalette::make(QColor(221, 227, 234), QColor(221, 227, 234));
    }

    ZDSourceListCell cellOf(const QString& title)
    {
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.itemAt(row)->title == title)
                return delegate.cellFor(model.index(row), option);
        }
        // A fatal assertion needs a function returning void, so a missing row is recorded as a
        // failure and the test goes on with an empty cell.
        ADD_FAILURE() << title.toStdString();
        return {};
    }

    // Declared before the pointers below, whose initialisers add to it, and before the model,
    // which is given its address.
    ZeltoDocument document;
    ZeltoUser* me = addMember(document, "me@example.com", "Mia");
    ZeltoCategory* work = addCategory(document, "Work");
    ZeltoTask* a = addTask(document, TaskSpec().title("a"), me, work);
    ZeltoTask* b = addTask(document, TaskSpec().title("b"), me, work);
    User user = account("me@example.com");
    SidebarModel model;
    SidebarRowDelegate delegate;
    QStyleOptionViewItem option;
};

TEST_F(SidebarRowLookTest, HeadersAreBoldGreyWithoutIconOrBadge)
{
    const ZDSourceListCell header = cellOf("CATEGORIES");
    EXPECT_TRUE(header.font().bold());
    EXPECT_EQ(header.textColor(), LightPanePalette::secondaryText());
    EXPECT_EQ(header.margins().left, -5);
    EXPECT_FALSE(header.drawsIcon());
    EXPECT_FALSE(header.drawsBadge());
    EXPECT_TRUE(header.badgeCell().stringValue().isEmpty());
}

TEST_F(SidebarRowLookTest, ItemsShowTheirIconAndABadgeOnlyForANumberOtherThanZero)
{
    const ZDSourceListCell category = cellOf("Work");
    EXPECT_FALSE(category.font().bold());
    EXPECT_EQ(category.margins().left, 0);
    EXPECT_TRUE(category.drawsIcon());
    EXPECT_FALSE(category.iconCell().image.isNull());
    EXPECT_TRUE(category.drawsBadge());
    EXPECT_EQ(category.badgeCell().stringValue(), QString("2"));
    EXPECT_EQ(category.badgeCell().backgroundColor(), QColor(Qt::red));

    // The items are not set again after this, so the lower number shows that the badge is counted
    // when the cell is asked for.
    a->setDone(true);
    const ZDSourceListCell fewer = cellOf("Work");
    EXPECT_EQ(fewer.badgeCell().stringValue(), QString("1")) << "counted afresh";
    EXPECT_EQ(fewer.badgeCell().backgroundColor(), QColor(Qt::blue));

    b->setDone(true);
    const ZDSourceListCell none = cellOf("Work");
    EXPECT_FALSE(none.drawsBadge());
    EXPECT_TRUE(none.badgeCell().stringValue().isEmpty());
}

} // namespace
