/*
 * Checks the date texts and the task summary texts as plain functions, with no window and no
 * server. The relative and due texts take the present moment as an argument, so a fixed day in
 * June 2026 stands in for the clock and the band edges can be hit to the second. The date bands
 * and locales are tables run by a loop, while the name and history texts are read from the small
 * team document the fixture builds.
 */
#include "TaskSummaryTexts.h"
#include "MediumDateText.h"
#include "RelativeDateText.h"

#include "ProtocolConstants.h"
#include "ViewsFixture.h"

#include <QLocale>

#include <gtest/gtest.h>

// Most rows sit on either side of a band's edge. Minutes run up to 2699 seconds, an hour is said
// from 45 minutes (2700), and counted hours start at 90 minutes (5400). Counts round down: 6000
// seconds are 1.67 hours and give 1, and 2591999 seconds are one short of 30 days and give 29. A
// month counts as 30 days and a year as twelve of these, 31104000 seconds.
TEST(RelativeDateText, EachBandGivesItsText)
{
    const QDateTime now(QDate(2026, 6, 15), QTime(12, 0));
    struct Case
    {
        qint64 secondsAgo;
        const char* text;
    };
    const Case cases[] = {
        {-1, "!n the future!"},       {0, "0 seconds ago"},       {1, "One second ago"},
        {59, "59 seconds ago"},       {60, "a minute ago"},       {119, "a minute ago"},
        {120, "2 minutes ago"},       {2699, "44 minutes ago"},   {2700, "an hour ago"},
        {5399, "an hour ago"},        {5400, "1 hours ago"},      {6000, "1 hours ago"},
        {86399, "23 hours ago"},      {86400, "yesterday"},       {172799, "yesterday"},
        {172800, "2 days ago"},       {2591999, "29 days ago"},   {2592000, "one month ago"},
        {86400 * 70, "2 months ago"}, {31104000, "one year ago"}, {86400 * 1100, "3 years ago"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsAgo);
        // The sign is turned round here: 60 puts the date a minute before now, and -1 puts it one
        // second ahead, which is the one future case.
        EXPECT_EQ(RelativeDateText::relativeDateString(now.addSecs(-c.secondsAgo), now),
                  QString::fromLatin1(c.text));
    }
}

TEST(MediumDateText, TheLongDateWithoutItsWeekdayAndWithTheMonthAbbreviated)
{
    // Day and month both have one digit, so a format that pads with zeros would show up as 05 in
    // the expected texts.
    const QDate date(2024, 1, 5);
    struct Case
    {
        const char* locale;
        const char* format;
        const char* text;
    };
    const Case cases[] = {
        {"en_US", "MMM d, yyyy", "Jan 5, 2024"},
        {"en_GB", "d MMM yyyy", "5 Jan 2024"},
        {"fr_FR", "d MMM yyyy", "5 janv. 2024"},
        {"de_DE", "d. MMM yyyy", "5. Jan. 2024"},
        {"es_ES", "d 'de' MMM 'de' yyyy", "5 de ene de 2024"},
        // The weekday last: the separator before it goes with it.
        {"ja_JP", "yyyy年M月d日", "2024年1月5日"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const QLocale locale{QString::fromLatin1(c.locale)};
        // The Japanese format holds characters outside Latin-1, so format and text are read as
        // UTF-8; only the locale names are plain ASCII.
        EXPECT_EQ(MediumDateText::format(locale), QString::fromUtf8(c.format));
        EXPECT_EQ(MediumDateText::dateString(date, locale), QString::fromUtf8(c.text));
    }
}

TEST(TaskSummaryTexts, DueTextsFollowFixedBandsAroundToday)
{
    const QDateTime now(QDate(2026, 6, 15), QTime(15, 30));
    const QDateTime today(now.date(), QTime(0, 0));
    // The expected texts are built with the system locale too, so the test doesn't depend on the
    // language of the machine that runs it.
    const QLocale locale = QLocale::system();
    auto at = [&](const QDateTime& date) {
        return QStringLiteral("at ") + locale.toString(date.time(), QLocale::ShortFormat);
    };
    auto shortDate = [&](const QDateTime& date) {
        return locale.toString(date.date(), QLocale::ShortFormat);
    };
    const QDateTime yesterdayStart = today.addSecs(-86400);
    // One second before yesterday's midnight is 23:59:59 on 13 June, the last moment that gets a
    // date in place of "Yesterday". On the other side 172800 seconds after today's midnight is 17
    // June 00:00, the first moment past "Tomorrow".
    const QDateTime beforeYesterday = today.addSecs(-86401);
    const QDateTime afterTomorrow = today.addSecs(172800);
    const QDateTime tomorrowNoon = today.addSecs(86400 + 43200);
    struct Case
    {
        const char* label;
        QDateTime due;
        // With this set the "at" part is dropped, but the space after the day stays: the expected
        // text is "Today " with its blank at the end.
        bool noDueTime;
        QString text;
    };
    const QList<Case> cases = {
        {"today at 00:00", today, false, QStringLiteral("Today ") + at(today)},
        {"today without time", today.addSecs(3600), true, QStringLiteral("Today ")},
        {"yesterday's start", yesterdayStart, false,
         QStringLiteral("Yesterday ") + at(yesterdayStart)},
        {"before yesterday", beforeYesterday, false,
         shortDate(beforeYesterday) + QLatin1Char(' ') + at(beforeYesterday)},
        {"tomorrow", tomorrowNoon, false, QStringLiteral("Tomorrow ") + at(tomorrowNoon)},
        {"after tomorrow", afterTomorrow, true, shortDate(afterTomorrow) + QLatin1Char(' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ZeltoTask task;
        task.setDate(c.due);
        task.setNoDueTime(c.noDueTime);
        EXPECT_EQ(TaskSummaryTexts::dueString(task, now), c.text);
    }
    ZeltoTask undated;
    undated.setNoDueDate(true);
    EXPECT_EQ(TaskSummaryTexts::dueString(undated, now), QStringLiteral("No due date"));
}

TEST(TaskSummaryTexts, NamesSkipUnknownIdentifiersWithoutStraySeparators)
{
    const std::unique_ptr<ZeltoDocument> document = makeTeamDocument();
    ZeltoTask* task = document->taskForID(kTask);
    // Bob has to be assigned while the document still knows him, as userForID() looks him up
    // there. Once he is removed, the delegates must read "Ann" with no comma left over from him.
    document->assignTaskToUser(task, document->userForID(kBob));
    document->addTaskToCategory(task, document->categoryForID(kWork));
    document->removeUser(document->userForID(kBob));
    document->tagTaskWithTag(task, QStringLiteral("red"));
    document->tagTaskWithTag(task, QStringLiteral("blue"));
    EXPECT_EQ(TaskSummaryTexts::delegateString(*document, *task), QStringLiteral("Ann"));
    EXPECT_EQ(TaskSummaryTexts::categoryString(*document, *task), QStringLiteral("Home, Work"));
    // Tags come out in the order they were given, not sorted: sorting would put blue first.
    EXPECT_EQ(TaskSummaryTexts::tagsString(*task), QStringLiteral("red, blue"));
}

TEST(TaskSummaryTexts, HistoryLinesNeedTheirDate)
{
    const std::unique_ptr<ZeltoDocument> document = makeTeamDocument();
    ZeltoTask* task = document->taskForID(kTask);
    // Reads the task anew at each call, so the same line is checked three times as its attributes
    // fill up: nothing without a date, "by" with no name when just the date is there, then the
    // full text.
    const auto line = [&] {
        return TaskSummaryTexts::historyLine(*document, *task, kZeltoTaskCreationDateAttribute,
                                             kZeltoTaskCreationUserAttribute);
    };
    EXPECT_EQ(line(), QString());
    const QDateTime created(QDate(2026, 3, 2), QTime(9, 0));
    task->attributes().insert(kZeltoTaskCreationDateAttribute, created);
    const QString date = QLocale::system().toString(created.date(), QLocale::ShortFormat);
    EXPECT_EQ(line(), date + QStringLiteral(" by ")) << "unknown member";
    task->attributes().insert(kZeltoTaskCreationUserAttribute, kAnn);
    EXPECT_EQ(line(), date + QStringLiteral(" by Ann"));
}
