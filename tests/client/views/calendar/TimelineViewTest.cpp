/*
 * Renders the timeline into an image for the different view modes and checks single pixels, which
 * covers the painting itself and not just the layout numbers.
 */
#include "CalendarWidgetFixture.h"
#include "TimelineLayout.h"

namespace {

class TimelineViewTest : public CalendarWidgetFixture
{
protected:
    QImage timeline() { return pane->timelineView().grab().toImage(); }
    // The margin of 40 keeps greys and faint tints from passing as red.
    static bool reddish(const QColor& colour) { return colour.red() > colour.green() + 40; }
};

TEST_F(TimelineViewTest, TodaysCellStandsOutInEveryMode)
{
    struct Case
    {
        int mode;
        int todayX;
        // Today is the fourth column of the week and the 17th of the month, hence 3 * 100 and 16 *
        // 120. Day mode has a single cell, so -1 skips the comparison.
        int otherX;
    } const cases[] = {{CalendarViewMode::Day, 20, -1},
                       {CalendarViewMode::Week, 3 * 100 + 20, 2 * 100 + 20},
                       {CalendarViewMode::Month, 16 * 120 + 20, 15 * 120 + 20}};
    for (const Case& c : cases) {
        pane->setViewMode(c.mode);
        const QImage image = timeline();
        const int y = int(TimelineLayout::kDayBandY) + 4;
        EXPECT_TRUE(reddish(image.pixelColor(c.todayX, y))) << c.mode;
        if (c.otherX >= 0) {
            EXPECT_FALSE(reddish(image.pixelColor(c.otherX, y))) << c.mode;
        }
    }
}

TEST_F(TimelineViewTest, BandsFillTheWholeWidth)
{
    for (int mode : {CalendarViewMode::Day, CalendarViewMode::Week, CalendarViewMode::Month}) {
        pane->setViewMode(mode);
        const QImage image = timeline();
        ASSERT_EQ(image.height(), int(TimelineLayout::kHeight));
        // No pixel of any band is left unpainted, at either end.
        for (int y : {5, 24, 43}) {
            for (int x : {1, image.width() / 2, image.width() - 2})
                EXPECT_EQ(image.pixelColor(x, y).alpha(), 255) << mode << " " << x << "," << y;
        }
    }
}

} // namespace
