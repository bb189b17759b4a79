/*
 * Holds the category's side of the link between tasks and categories, as task identifiers, and
 * converts the record to and from a dictionary. _addTask and _removeTask change this list alone,
 * so the task's own category list has to be changed along with them.
 */
#include "ZeltoCategory.h"

#include "DictionaryValues.h"
#include "TaskIdentifierList.h"
#include "ZeltoTask.h"

using namespace DictionaryValues;

namespace {
const QString kTitle = QStringLiteral("title");
const QString kID = QStringLiteral("ID");
const QString kTasks = QStringLiteral("tasks");
} // namespace

std::unique_ptr<ZeltoCategory> ZeltoCategory::initFromDictionnary(const QVariantMap& dictionary)
{
    auto category = std::make_unique<ZeltoCategory>();
    category->m_title = readString(dictionary, kTitle);
    category->m_ID = readUInt64(dictionary, kID);
    category->m_tasks = TaskIdentifierList::readDroppingZero(dictionary.value(kTasks));
    return category;
}

QVariantMap ZeltoCategory::toDictionnary() const
{
    QVariantMap dictionary;
    // Unlike the other records, a category always writes its title.
    dictionary.insert(kTitle, m_title.isNull() ? QStringLiteral("") : m_title);
    dictionary.insert(kID, m_ID);
    dictionary.insert(kTasks, fromUInt64List(m_tasks));
    return dictionary;
}

std::unique_ptr<ZeltoCategory> ZeltoCategory::copy() const
{
    // The change stamp is not copied either: the new record carries its own.
    auto category = std::make_unique<ZeltoCategory>();
    category->m_title = m_title;
    category->m_ID = m_ID;
    category->m_tasks = m_tasks;
    return category;
}

void ZeltoCategory::_addTask(const ZeltoTask& task)
{
    m_tasks.append(task.ID());
    m_stamp.renew();
}

void ZeltoCategory::_removeTask(const ZeltoTask& task)
{
    // Removing a task that is not listed leaves the stamp as it was, since nothing stored has
    // changed.
    if (m_tasks.removeAll(task.ID()) > 0)
        m_stamp.renew();
}
