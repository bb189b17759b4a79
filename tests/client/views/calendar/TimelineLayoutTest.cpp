/*
 * Checks the arithmetic behind the timeline and its cell images, mostly by comparing rectangles
 * and without a calendar widget. A dirty strip in pixels becomes a range of days, and that range
 * becomes the week bands to draw. A background image is cut into slices that keep its border at a
 * fixed size while the middle stretches. The expected numbers use 100 pixels per day for a week
 * and 120 for a month, with bands 19 pixels high.
 */
#include "TimelineLayout.h"
#include "CalendarTestEnvironment.h"
#include "CalendarViewMode.h"
#include "NinePartImage.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

using Band = TimelineLayout::Band;
using Range = TimelineLayout::DayRange;

// At 100 pixels a day, June 29 and 30 take 200 pixels and July 1 to 5 the other 500. The second
// band carries July 1 as its date.
TEST(TimelineLayoutTest, AWeekSplitsItsMonthBandWhereTheNextMonthBegins)
{
    const CalendarEnvironment environment = testEnvironment();
    EXPECT_EQ(TimelineLayout::monthBandsForWeek(QDate(2014, 6, 29), 700, environment),
              (QList<Band>{{QRectF(0, 0, 200, 19), QDate(2014, 6, 29)},
                           {QRectF(200, 0, 500, 19), QDate(2014, 7, 1)}}));
    EXPECT_EQ(TimelineLayout::monthBandsForWeek(QDate(2015, 2, 22), 700, environment),
              (QList<Band>{{QRectF(0, 0, 700, 19), QDate(2015, 2, 22)}}));
    // The last day of the week is the month's last: one band.
    EXPECT_EQ(TimelineLayout::monthBandsForWeek(QDate(2014, 12, 25), 700, environment).size(), 1);
    // Seven days from December 26 end on January 1, so one day is enough for a second band. The
    // first day passed in need not be the locale's first weekday: this one is a Friday.
    EXPECT_EQ(TimelineLayout::monthBandsForWeek(QDate(2014, 12, 26), 700, environment).size(), 2);
}

struct WeekBandCase
{
    const char* name;
    const char* locale;
    // The strip to repaint, in pixels from the start of the month.
    double dirtyX;
    double dirtyWidth;
    QList<Band> bands;
};

TEST(TimelineLayoutTest, MonthWeekBandsRunFromTheLocalesFirstWeekday)
{
    // October 2014 begins on a Wednesday and has 31 days.
    const QDate october(2014, 10, 1);
    // start counts days from 0, so band(4, 7, ...) runs from x = 480 for 840 pixels.
    const auto band = [](int start, int days, QDate named) {
        return Band{QRectF(120 * start, 19, 120 * days, 19), named};
    };
    // With Sunday weeks the month splits into 4 + 7 + 7 + 7 + 6 days, with Monday weeks into 5 + 7
    // + 7 + 7 + 5. A band spans its whole week even if the strip starts in the middle of it. Its
    // date is the first dirty day plus a multiple of seven: x = 1200 is index 10, October 11, so
    // the next band is named October 18 although it begins on the 12th.
    const WeekBandCase cases[] = {
        {"whole month, Sunday weeks",
         "en_US",
         0,
         3720,
         {band(0, 4, QDate(2014, 10, 1)), band(4, 7, QDate(2014, 10, 8)),
          band(11, 7, QDate(2014, 10, 15)), band(18, 7, QDate(2014, 10, 22)),
          band(25, 6, QDate(2014, 10, 29))}},
        {"whole month, Monday weeks",
         "de_DE",
         0,
         3720,
         {band(0, 5, QDate(2014, 10, 1)), band(5, 7, QDate(2014, 10, 8)),
          band(12, 7, QDate(2014, 10, 15)), band(19, 7, QDate(2014, 10, 22)),
          band(26, 5, QDate(2014, 10, 29))}},
        {"mid-month scroll from the week's Sunday",
         "en_US",
         1200,
         240,
         {band(4, 7, QDate(2014, 10, 11)), band(11, 7, QDate(2014, 10, 18))}},
        {"mid-month scroll from the week's Monday",
         "de_DE",
         1200,
         100,
         {band(5, 7, QDate(2014, 10, 11))}},
    };
    for (const WeekBandCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CalendarEnvironment environment = testEnvironment(c.locale);
        const std::optional<Range> range =
            TimelineLayout::monthDayRange(c.dirtyX, c.dirtyWidth, 120, 31);
        // Ends the test before an empty range would be dereferenced.
        ASSERT_TRUE(range);
        EXPECT_EQ(TimelineLayout::weekBandsForMonth(october, *range, 31, 120, environment),
                  c.bands);
    }
}

TEST(TimelineLayoutTest, DirtyRangesOfAMonth)
{
    EXPECT_EQ(TimelineLayout::monthDayRange(0, 3720, 120, 31), (Range{0, 31}));
    // The range may hold one day more than the strip touches: 250 to 350 lies within index 2,
    // which runs from 240 to 360, yet two days come back.
    EXPECT_EQ(TimelineLayout::monthDayRange(250, 100, 120, 31), (Range{2, 2}));
    // Cut off at the end of the month: index 30 is the last day, however wide the strip is.
    EXPECT_EQ(TimelineLayout::monthDayRange(3700, 500, 120, 31), (Range{30, 1}));
    // 31 days of 120 pixels end at 3720, so a strip that starts there has no day. A day width of
    // zero yields no range either.
    EXPECT_FALSE(TimelineLayout::monthDayRange(3720, 100, 120, 31));
    EXPECT_FALSE(TimelineLayout::monthDayRange(5000, 100, 120, 31));
    EXPECT_FALSE(TimelineLayout::monthDayRange(0, 100, 0, 31));
}

TEST(TimelineLayoutTest, LabelsFollowTheLocale)
{
    const QLocale english(QStringLiteral("en_US"));
    const auto label = [&](const QString& pattern, QDate day) {
        return english.toString(day, TimelineLayout::localePattern(pattern));
    };
    EXPECT_EQ(label(TimelineLayout::dayPattern(CalendarViewMode::Day), QDate(2014, 12, 16)),
              QStringLiteral("Tue, Dec 16, 2014"));
    EXPECT_EQ(label(TimelineLayout::dayPattern(CalendarViewMode::Week), QDate(2014, 12, 6)),
              QStringLiteral("06"));
    // The calendar year, not the year the week belongs to.
    EXPECT_EQ(label(TimelineLayout::monthPattern(), QDate(2014, 12, 29)),
              QStringLiteral("Dec 2014"));
    EXPECT_EQ(TimelineLayout::weekLabel(1), QStringLiteral("Week 1"));
    // The two edges are rounded, not the width: 85.7 becomes 86 and 171.4 becomes 171, which
    // leaves 85. Neighbouring cells thus meet without a gap or an overlap.
    EXPECT_EQ(TimelineLayout::backgroundRect(QRectF(85.7, 38, 85.7, 19)), QRectF(86, 38, 85, 19));
}

TEST(NinePartImageTest, SlicesKeepTheCaps)
{
    // The caps are top, left, bottom and right. They leave 16 - 3 - 3 = 10 by 19 - 4 - 4 = 11 of
    // the image for the centre, which is slice 0, and 94 by 11 of the target.
    const NinePartImage::Caps caps{4, 3, 4, 3};
    const QList<NinePartImage::Slice> parts =
        NinePartImage::slices(QSizeF(16, 19), QRectF(10, 38, 100, 19), caps);
    ASSERT_EQ(parts.size(), 9);
    EXPECT_EQ(parts[0], (NinePartImage::Slice{QRectF(3, 4, 10, 11), QRectF(13, 42, 94, 11)}));
    // The lower left corner: the last rows of the image at the bottom of the target.
    EXPECT_EQ(parts[1], (NinePartImage::Slice{QRectF(0, 15, 3, 4), QRectF(10, 53, 3, 4)}));
    EXPECT_EQ(parts[5], (NinePartImage::Slice{QRectF(13, 0, 3, 4), QRectF(107, 38, 3, 4)}));
    // A scale of 2 doubles the caps and the target but not the image size: the source centre is 16
    // - 12 = 4 wide, the target centre 100 - 12 = 88.
    EXPECT_EQ(NinePartImage::slices(QSizeF(16, 19), QRectF(0, 0, 50, 19), caps, 2)[0],
              (NinePartImage::Slice{QRectF(6, 8, 4, 3), QRectF(6, 8, 88, 22)}));
}

TEST(NinePartImageTest, AnImageNoWiderThanItsCapsLeavesOutTheMiddle)
{
    const NinePartImage::Caps caps{4, 3, 4, 3};
    // The middle column has no width: centre, upper and lower edge go.
    EXPECT_EQ(NinePartImage::slices(QSizeF(6, 19), QRectF(0, 0, 100, 19), caps).size(), 6);
    // A cell narrower than its caps keeps only what has area.
    EXPECT_EQ(NinePartImage::slices(QSizeF(16, 19), QRectF(0, 0, 6, 19), caps).size(), 6);
    EXPECT_TRUE(NinePartImage::slices(QSizeF(0, 0), QRectF(0, 0, 100, 19), caps).isEmpty());

    QImage image(6, 19, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    QImage canvas(100, 19, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        // QPainter reads a source width of 0 as "up to the image's right edge", so passing it on
        // would paint this target red. The part must be left out instead.
        drawImagePart(painter, image, QRectF(0, 0, 50, 19), QRectF(3, 0, 0, 19));
        drawNinePartImage(painter, image, QRectF(60, 0, 40, 19), caps);
    }
    EXPECT_EQ(canvas.pixelColor(20, 9), QColor(Qt::white));
    // The caps are 3 pixels wide, so red covers x = 60 to 62 and 97 to 99, and the white canvas
    // shows between them.
    EXPECT_EQ(canvas.pixelColor(61, 9), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(98, 9), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(80, 9), QColor(Qt::white));
}

} // namespace
