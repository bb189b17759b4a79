#include "CalendarGridLayout.h"
#include "CalendarNavigation.h"
#include "CalendarTestEnvironment.h"
#include "CalendarViewMode.h"
#include "DayBackground.h"

#include <gtest/gtest.h>

using Mode = int;
namespace M = CalendarViewMode;

namespace {

struct SpanCase
{
    const char* name;
    const char* locale;
    Mode mode;
    QDate current;
    std::optional<QDate> begin;
    int dayCount;
};

TEST(CalendarNavigationTest, SpansFollowTheModeAndTheLocalesWeek)
{
    const SpanCase cases[] = {
        {"day", "en_US", M::Day, QDate(2014, 12, 16), QDate(2014, 12, 16), 1},
        {"week from Sunday", "en_US", M::Week, QDate(2014, 12, 17), QDate(2014, 12, 14), 7},
        {"week from Monday", "de_DE", M::Week, QDate(2014, 12, 17), QDate(2014, 12, 15), 7},
        {"week on its first day", "de_DE", M::Week, QDate(2014, 12, 15), QDate(2014, 12, 15), 7},
        {"Sunday in a Monday week", "de_DE", M::Week, QDate(2014, 12, 21), QDate(2014, 12, 15), 7},
        {"week over the new year", "en_US", M::Week, QDate(2015, 1, 1), QDate(2014, 12, 28), 7},
        {"Monday week over the new year", "de_DE", M::Week, QDate(2015, 1, 1), QDate(2014, 12, 29),
         7},
        {"week over the autumn change", "de_DE", M::Week, QDate(2014, 10, 26), QDate(2014, 10, 20),
         7},
        {"December", "en_US", M::Month, QDate(2014, 12, 31), QDate(2014, 12, 1), 31},
        {"February", "de_DE", M::Month, QDate(2015, 2, 14), QDate(2015, 2, 1), 28},
        {"leap February", "en_US", M::Month, QDate(2016, 2, 29), QDate(2016, 2, 1), 29},
        {"no mode", "en_US", 7, QDate(2014, 12, 16), std::nullopt, 1},
    };
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QByteArray& zone : {kBerlin, kNewYork}) {
            const CalendarEnvironment environment = testEnvironment(c.locale, zone);
            const CalendarNavigation navigation(environment);
            const QDateTime current = QDateTime(c.current, QTime(13, 15), environment.timeZone());
            EXPECT_EQ(navigation.span(c.mode, current),
                      (CalendarNavigation::Span{c.begin, c.dayCount}));
        }
    }
}

struct StepCase
{
    const char* name;
    const char* locale;
    Mode mode;
    QDateTime from;
    int direction;
    QDateTime to;
    // The first day shown after the step.
    QDate begin;
};

TEST(CalendarNavigationTest, StepsGoByCalendarDaysAndMonths)
{
    const QTimeZone berlin(kBerlin);
    const auto berlinAt = [&](int y, int m, int d, int h = 0, int min = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, min), berlin);
    };
    const StepCase cases[] = {
        {"December to January", "en_US", M::Month, berlinAt(2014, 12, 10, 9), 1,
         berlinAt(2015, 1, 1), QDate(2015, 1, 1)},
        {"January to December", "en_US", M::Month, berlinAt(2015, 1, 5), -1, berlinAt(2014, 12, 1),
         QDate(2014, 12, 1)},
        {"31 January to February", "de_DE", M::Month, berlinAt(2015, 1, 31), 1,
         berlinAt(2015, 2, 1), QDate(2015, 2, 1)},
        {"31 March back to February", "de_DE", M::Month, berlinAt(2015, 3, 31), -1,
         berlinAt(2015, 2, 1), QDate(2015, 2, 1)},
        // 86,400 seconds after the midnight before the autumn change is 23:00 the same day.
        {"day over the autumn change", "en_US", M::Day, berlinAt(2014, 10, 26), 1,
         berlinAt(2014, 10, 27), QDate(2014, 10, 27)},
        {"day onto the autumn change", "en_US", M::Day, berlinAt(2014, 10, 25), 1,
         berlinAt(2014, 10, 26), QDate(2014, 10, 26)},
        {"day back over the spring change", "en_US", M::Day, berlinAt(2014, 3, 31), -1,
         berlinAt(2014, 3, 30), QDate(2014, 3, 30)},
        {"day keeps its time of day", "en_US", M::Day, berlinAt(2014, 3, 29, 18, 45), 1,
         berlinAt(2014, 3, 30, 18, 45), QDate(2014, 3, 30)},
        // 604,800 seconds from Monday 00:00 lands on Sunday 23:00: the same week again.
        {"Monday week over the autumn change", "de_DE", M::Week, berlinAt(2014, 10, 20), 1,
         berlinAt(2014, 10, 27), QDate(2014, 10, 27)},
        {"Sunday week over the autumn change", "en_US", M::Week, berlinAt(2014, 10, 19), 1,
         berlinAt(2014, 10, 26), QDate(2014, 10, 26)},
        {"week back over the spring change", "de_DE", M::Week, berlinAt(2014, 4, 2), -1,
         berlinAt(2014, 3, 26), QDate(2014, 3, 24)},
        {"no mode stays", "en_US", 5, berlinAt(2014, 4, 2), 1, berlinAt(2014, 4, 2), QDate()},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CalendarEnvironment environment = testEnvironment(c.locale);
        const CalendarNavigation navigation(environment);
        const QDateTime to =
            c.direction > 0 ? navigation.next(c.mode, c.from) : navigation.previous(c.mode, c.from);
        EXPECT_EQ(to, c.to) << qPrintable(to.toString(Qt::ISODate));
        EXPECT_EQ(navigation.span(c.mode, to).beginDate.value_or(QDate()), c.begin);
    }
}

TEST(CalendarEnvironmentTest, WeekNumbersFollowTheLocale)
{
    struct Case
    {
        const char* locale;
        QDate day;
        int week;
    } const cases[] = {
        {"en_US", QDate(2014, 12, 27), 52}, {"en_US", QDate(2014, 12, 28), 1},
        {"en_US", QDate(2015, 1, 3), 1},    {"en_US", QDate(2015, 1, 4), 2},
        {"en_US", QDate(2016, 1, 1), 1},    {"en_US", QDate(2016, 1, 3), 2},
        {"de_DE", QDate(2014, 12, 28), 52}, {"de_DE", QDate(2014, 12, 29), 1},
        {"de_DE", QDate(2016, 1, 1), 53},   {"de_DE", QDate(2016, 1, 3), 53},
        {"de_DE", QDate(2016, 1, 4), 1},    {"de_DE", QDate(2014, 12, 16), 51},
    };
    for (const Case& c : cases) {
        const CalendarEnvironment environment = testEnvironment(c.locale);
        EXPECT_EQ(environment.weekOfYear(c.day), c.week)
            << c.locale << " " << qPrintable(c.day.toString(Qt::ISODate));
    }
}

TEST(CalendarEnvironmentTest, WeekdayNumbersStartOnSunday)
{
    const CalendarEnvironment environment = testEnvironment("de_DE");
    EXPECT_EQ(environment.weekdayNumber(QDate(2014, 12, 14)), 1); // Sunday
    EXPECT_EQ(environment.weekdayNumber(QDate(2014, 12, 19)), 6); // Friday
    EXPECT_EQ(environment.weekdayNumber(QDate(2014, 12, 20)), 7); // Saturday
}

TEST(CalendarGridLayoutTest, DropsAreHeldInsideTheGrid)
{
    struct Case
    {
        const char* name;
        double x;
        double width;
        double pixelPerDay;
        int day;
    } const cases[] = {
        {"left of the first column", -40, 3720, 120, 0},
        {"on the first column", 0, 3720, 120, 0},
        {"last point of a column", 119.9, 3720, 120, 0},
        {"next column", 120, 3720, 120, 1},
        {"right edge", 3720, 3720, 120, 30},
        {"right of the last column", 9000, 3720, 120, 30},
        {"week column", 699, 700, 100, 6},
        {"no column width", 50, 700, 0, 0},
        {"no grid", 50, 0, 120, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalendarGridLayout::dayIndexAt(c.x, c.width, c.pixelPerDay), c.day) << c.name;
}

TEST(CalendarGridLayoutTest, DropDatesKeepTheTimeOfDay)
{
    const CalendarEnvironment environment = testEnvironment();
    struct Case
    {
        const char* name;
        QDateTime box;
        QDate target;
        QDateTime dropped;
    } const cases[] = {
        {"another day", at(environment, 2014, 12, 16, 14, 30), QDate(2014, 12, 18),
         at(environment, 2014, 12, 18, 14, 30)},
        {"own day keeps the date", at(environment, 2014, 12, 16, 14, 30).addSecs(17),
         QDate(2014, 12, 16), at(environment, 2014, 12, 16, 14, 30).addSecs(17)},
        {"over the autumn change", at(environment, 2014, 10, 24, 14, 30), QDate(2014, 10, 27),
         at(environment, 2014, 10, 27, 14, 30)},
        {"back over the spring change", at(environment, 2014, 3, 31, 0, 0), QDate(2014, 3, 28),
         at(environment, 2014, 3, 28, 0, 0)},
        {"into the skipped hour", at(environment, 2015, 3, 28, 2, 30), QDate(2015, 3, 29),
         at(environment, 2015, 3, 29, 3, 30)},
        {"a box stored in UTC", QDateTime(QDate(2014, 12, 16), QTime(23, 30), Qt::UTC),
         QDate(2014, 12, 20), at(environment, 2014, 12, 20, 0, 30)},
    };
    for (const Case& c : cases) {
        const QDateTime dropped = CalendarGridLayout::dropDate(c.box, c.target, environment);
        EXPECT_EQ(dropped, c.dropped)
            << c.name << ": " << qPrintable(dropped.toString(Qt::ISODate));
        EXPECT_EQ(environment.dayOf(dropped), c.target) << c.name;
    }
}

TEST(CalendarGridLayoutTest, GhostStandsBelowTheOtherBoxes)
{
    EXPECT_EQ(CalendarGridLayout::ghostRow(0, false), 0);
    EXPECT_EQ(CalendarGridLayout::ghostRow(3, false), 3);
    EXPECT_EQ(CalendarGridLayout::ghostRow(3, true), 2);
    EXPECT_EQ(CalendarGridLayout::ghostRow(1, true), 0);
    EXPECT_EQ(CalendarGridLayout::cellFrame(2, 3, 120, 20), QRectF(240, 60, 120, 20));
}

TEST(CalendarGridLayoutTest, ViewGeometryByMode)
{
    const QSizeF viewport(700, 400);
    const auto month = CalendarGridLayout::viewGeometry(M::Month, 31, viewport, 50);
    EXPECT_EQ(month.size, QSizeF(3720, 400));
    EXPECT_EQ(month.pixelPerDay, 120);
    EXPECT_EQ(CalendarGridLayout::viewGeometry(M::Week, 7, viewport, 50).pixelPerDay, 100);
    EXPECT_EQ(CalendarGridLayout::viewGeometry(M::Day, 1, viewport, 50).pixelPerDay, 700);
    const auto none = CalendarGridLayout::viewGeometry(9, 1, viewport, 50);
    EXPECT_EQ(none.size, viewport);
    EXPECT_EQ(none.pixelPerDay, 50);
}

TEST(CalendarGridLayoutTest, OnlyColumnsMeetingTheDirtyRectAreDrawn)
{
    using Column = CalendarGridLayout::Column;
    EXPECT_EQ(CalendarGridLayout::columnsToDraw(M::Month, QRectF(250, 0, 100, 50), 120, 3720, 31),
              (QList<Column>{{2, 240, 120}, {3, 360, 120}}));
    EXPECT_EQ(CalendarGridLayout::columnsToDraw(M::Month, QRectF(3650, 0, 500, 50), 120, 3720, 31),
              (QList<Column>{{30, 3600, 120}}));
    EXPECT_EQ(CalendarGridLayout::columnsToDraw(M::Day, QRectF(5, 5, 1, 1), 600, 600, 1),
              (QList<Column>{{0, 0, 600}}));
    EXPECT_EQ(CalendarGridLayout::columnsToDraw(M::Week, QRectF(5, 5, 1, 1), 100, 700, 7).size(),
              7);
    EXPECT_TRUE(CalendarGridLayout::columnsToDraw(4, QRectF(0, 0, 700, 50), 100, 700, 7).isEmpty());
}

TEST(CalendarGridLayoutTest, DaysOutsideTheShownOnesAddNoHeight)
{
    EXPECT_EQ(CalendarGridLayout::columnHeight(0, 7, 3, 20), 60);
    EXPECT_EQ(CalendarGridLayout::columnHeight(6, 7, 1, 20), 20);
    EXPECT_EQ(CalendarGridLayout::columnHeight(7, 7, 3, 20), 0);
    EXPECT_EQ(CalendarGridLayout::columnHeight(-1, 7, 3, 20), 0);
}

TEST(DayBackgroundTest, ShadesByWeekdayAndMode)
{
    using Shade = DayBackground::Shade;
    // Today is Wednesday 17 December 2014.
    struct Case
    {
        QDate day;
        Mode mode;
        Shade shade;
    } const cases[] = {
        {QDate(2014, 12, 17), M::Day, Shade::EvenWorkingDay},
        {QDate(2014, 12, 17), M::Week, Shade::Today},
        {QDate(2014, 12, 17), M::Month, Shade::Today},
        {QDate(2014, 12, 14), M::Week, Shade::OddWorkingDay},  // Sunday, 1
        {QDate(2014, 12, 15), M::Week, Shade::EvenWorkingDay}, // Monday, 2
        {QDate(2014, 12, 16), M::Month, Shade::OddWorkingDay}, // Tuesday, 3
        {QDate(2014, 12, 18), M::Day, Shade::OddWorkingDay},   // Thursday, 5
        {QDate(2014, 12, 19), M::Week, Shade::DayOff},         // Friday, 6
        {QDate(2014, 12, 20), M::Month, Shade::DayOff},        // Saturday, 7
        {QDate(2014, 12, 20), M::Day, Shade::DayOff},
    };
    for (const char* locale : {"en_US", "de_DE"}) {
        const CalendarEnvironment environment = testEnvironment(locale);
        for (const Case& c : cases) {
            EXPECT_EQ(DayBackground::shadeOf(c.day, c.mode, environment), c.shade)
                << locale << " " << qPrintable(c.day.toString(Qt::ISODate)) << " mode " << c.mode;
        }
    }
    EXPECT_EQ(DayBackground::colorOf(Shade::Today), QColor::fromRgbF(1.0f, 0.5f, 0.6f));
    EXPECT_EQ(DayBackground::colorOf(Shade::DayOff), QColor::fromRgbF(0.8f, 0.9f, 1.0f));
    EXPECT_EQ(DayBackground::colorOf(Shade::OddWorkingDay), QColor::fromRgbF(0.97f, 0.99f, 1.0f));
    EXPECT_EQ(DayBackground::colorOf(Shade::EvenWorkingDay), QColor(Qt::white));
}

} // namespace
