/*
 * Builds the one-line texts that describe a task: its categories, members, tags, due moment and a
 * dated history entry. Identifiers are resolved through the document, lists share one separator,
 * and patterns go through one helper that localizes and fills them. Nothing is kept between calls.
 */
#include "TaskSummaryTexts.h"

#include "DictionaryValues.h"
#include "Localization.h"
#include "ZeltoDocument.h"

#include <QLocale>

namespace TaskSummaryTexts {

namespace {

const QString kJoin = QStringLiteral(", ");

// The format looked up first, then each "%@" filled in order.
QString filled(const QString& format, const QStringList& values)
{
    return Localization::localizedFormat(format, QVariantList(values.begin(), values.end()));
}

QString shortDate(const QDate& date)
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

} // namespace

QString categoryString(const ZeltoDocument& document, const ZeltoTask& task)
{
    QStringList titles;
    for (quint64 identifier : task.categories()) {
        // An identifier the document does not know adds no title, so the join leaves no empty item
        // between commas.
        if (const ZeltoCategory* category = document.categoryForID(identifier))
            titles.append(category->title());
    }
    return titles.join(kJoin);
}

QString delegateString(const ZeltoDocument& document, const ZeltoTask& task)
{
    QStringList names;
    for (quint64 identifier : task.users()) {
        if (const ZeltoUser* member = document.userForID(identifier))
            names.append(member->name());
    }
    return names.join(kJoin);
}

QString tagsString(const ZeltoTask& task)
{
    return task.tags().join(kJoin);
}

QString dueString(const ZeltoTask& task, const QDateTime& now)
{
    if (task.noDueDate())
        return Localization::localizedString(QStringLiteral("No due date"));
    // The bands are counted from midnight and not from the present moment, so a task due earlier
    // today still reads as today.
    const QDateTime today(now.date(), QTime(0, 0));
    const QDateTime& due = task.date();
    const QString at =
        task.noDueTime()
            ? QString()
            : filled(QStringLiteral("at %@"),
                     {QLocale::system().toString(due.toLocalTime().time(), QLocale::ShortFormat)});
    // With no clock change in between, due tomorrow at 09:00 gives 86400 + 32400 = 118800 and
    // reads "Tomorrow"; exactly -86400 is still "Yesterday", and 172800 already shows the date.
    const qint64 offset = today.secsTo(due);
    if (offset < -86400 || offset >= 172800)
        return filled(QStringLiteral("%@ %@"), {shortDate(due.toLocalTime().date()), at});
    if (offset < 0)
        return filled(QStringLiteral("Yesterday %@"), {at});
    if (offset < 86400)
        return filled(QStringLiteral("Today %@"), {at});
    return filled(QStringLiteral("Tomorrow %@"), {at});
}

QString historyLine(const ZeltoDocument& document, const ZeltoTask& task, const QString& dateKey,
                    const QString& userKey)
{
    const QDateTime date = DictionaryValues::readDate(task.attributes(), dateKey);
    if (!date.isValid())
        return QStringLiteral("");
    // An unknown member still gives the line, with an empty name after the date.
    const ZeltoUser* member =
        document.userForID(DictionaryValues::readUInt64(task.attributes(), userKey));
    return filled(QStringLiteral("%@ by %@"),
                  {shortDate(date.toLocalTime().date()), member ? member->name() : QString()});
}

} // namespace TaskSummaryTexts
