#include "KorvelImport.h"

#include "DictionaryValues.h"
#include "ZeltoCategory.h"
#include "ZeltoTask.h"

using namespace DictionaryValues;

namespace {

QVariant unwrapped(const QVariantMap& attributes, const QString& key)
{
    return toMap(attributes.value(key)).value(QStringLiteral("object"));
}

// Each tag is wrapped like an attribute value; tags whose name is empty are left out.
QStringList tagNames(const QVariant& wrappedTags)
{
    QStringList names;
    for (const QVariant& tag : toList(wrappedTags)) {
        const QString name = toString(toMap(tag).value(QStringLiteral("object")));
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QVariantMap taskDictionary(const QVariantMap& todo, const ZeltoCategory& target)
{
    const QVariantMap attributes =
        toMap(toMap(todo.value(QStringLiteral("attributes"))).value(QStringLiteral("object")));
    ZeltoTask task;
    task.setTitle(toString(unwrapped(attributes, QStringLiteral("kZDProjectTodo_Subject"))));
    task.setDescription(toString(unwrapped(attributes, QStringLiteral("kZDProjectTodo_Text"))));
    task.setPriority(toFloat(unwrapped(attributes, QStringLiteral("kZDProjectTodo_Priority"))));
    task.setTags(tagNames(unwrapped(attributes, QStringLiteral("kZDProjectTodo_Tags"))));
    task.setDone(readBool(todo, QStringLiteral("done")));
    task.setNoDueDate(readBool(todo, QStringLiteral("noDueDate")));

    const QVariantMap date = toMap(todo.value(QStringLiteral("date")));
    const auto part = [&date](const char* key) {
        return int(toUInt64(date.value(QString::fromLatin1(key))));
    };
    // QDate rejects impossible dates such as 30 February, and the task then keeps its own date.
    // The time of day is not read: a valid date becomes the start of that day.
    const QDate day(part("year"), part("month"), part("day"));
    if (day.isValid())
        task.setDate(day.startOfDay());

    // The category has to be set before the conversion, which captures the task as it stands.
    task._addToCategory(target);
    return task.toDictionnary();
}

} // namespace

QVariantList KorvelImport::taskDictionaries(const QVariantMap& project, const ZeltoCategory& target)
{
    const QVariantMap container = toMap(project.value(QStringLiteral("todoContainer")));
    QVariantList tasks;
    for (const QVariant& todo : toList(container.value(QStringLiteral("todos"))))
        tasks.append(taskDictionary(toMap(todo), target));
    return tasks;
}
