#include "KorvelExport.h"

#include "ZeltoDocument.h"

namespace {

// The four characters "Todo" read as a big-endian number.
constexpr quint32 kTodoKind = 0x546F646F;

// Attributes are wrapped twice, each value by itself and then the whole map, so a reader has to
// take "object" at both levels.
QVariantMap todo(const ZeltoTask& task)
{
    QVariantMap attributes{
        {QStringLiteral("kZDProjectTodo_Subject"), KorvelExport::wrapped(task.title())},
        {QStringLiteral("kZDProjectTodo_Text"), KorvelExport::wrapped(task.description())},
        {QStringLiteral("kZDProjectTodo_Flagged"), KorvelExport::wrapped(task.flagged())},
        {QStringLiteral("kZDProjectTodo_Priority"), KorvelExport::wrapped(task.priority())},
    };
    return {
        {QStringLiteral("objectID"), task.ID()},
        {QStringLiteral("class"), QStringLiteral("ZDProjectTodo")},
        {QStringLiteral("kind"), kTodoKind},
        {QStringLiteral("done"), task.done()},
        {QStringLiteral("noDueDate"), task.noDueDate()},
        {QStringLiteral("date"), KorvelExport::dateComponents(task.date())},
        {QStringLiteral("attributes"), KorvelExport::wrapped(attributes)},
    };
}

} // namespace

KorvelExport::Package KorvelExport::package(const ZeltoCategory& category,
                                            const ZeltoDocument& document)
{
    QVariantList todos;
    int doneCount = 0;
    quint64 lastObjectID = 0;
    for (quint64 identifier : category.tasks()) {
        const ZeltoTask* task = document.taskForID(identifier);
        if (!task)
            continue;
        todos.append(todo(*task));
        if (task->done())
            ++doneCount;
        // This is the largest identifier, not that of the last task: tasks 7, 12 and 9 give 12. It
        // stays 0 when no task resolves.
        lastObjectID = std::max(lastObjectID, task->ID());
    }
    // Single precision, as Korvel stores it; an empty category gives 0 / 0.
    const float progress = float(doneCount) / float(todos.size());

    Package package;
    package.project = {
        {QStringLiteral("title"), category.title()},
        {QStringLiteral("lastObjectID"), lastObjectID},
        {QStringLiteral("attributes"),
         wrapped(QVariantMap{{QStringLiteral("kZDKorvelProject_Progress"), wrapped(progress)}})},
        {QStringLiteral("todoContainer"),
         QVariantMap{
             {QStringLiteral("todos"), todos},
             {QStringLiteral("createDoneCategory"), true},
             {QStringLiteral("sortingMode"), 0},
         }},
    };
    package.metadata = {
        {QStringLiteral("MacGenerated"), true},      {QStringLiteral("iPadCompatible"), true},
        {QStringLiteral("progress"), progress},      {QStringLiteral("title"), category.title()},
        {QStringLiteral("todoCount"), todos.size()},
    };
    return package;
}

// The type name is Qt's own, so a QString value gets the class "QString" and a float gets "float".
QVariantMap KorvelExport::wrapped(const QVariant& value)
{
    if (!value.isValid())
        return {};
    return {{QStringLiteral("class"), QString::fromLatin1(value.typeName())},
            {QStringLiteral("object"), value}};
}

// The date is converted to local time first, because the day itself can differ between zones. For
// a Sunday at 13:30:05, "dayOfWeek" is 7 % 7 = 0 and "secondOfDay" is 46800 + 1800 + 5 = 48605.
QVariantMap KorvelExport::dateComponents(const QDateTime& date)
{
    const QDateTime local = date.toLocalTime();
    const QDate day = local.date();
    const QTime time = local.time();
    return {
        {QStringLiteral("year"), day.year()},
        {QStringLiteral("month"), day.month()},
        {QStringLiteral("day"), day.day()},
        // Qt counts Monday 1 to Sunday 7.
        {QStringLiteral("dayOfWeek"), day.dayOfWeek() % 7},
        {QStringLiteral("secondOfDay"), time.hour() * 3600 + time.minute() * 60 + time.second()},
    };
}
