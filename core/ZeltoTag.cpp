/*
 * Converts a tag to and from its dictionary form and edits its task identifiers, renewing the
 * change stamp when that list changes.
 */
#include "ZeltoTag.h"

#include "DictionaryValues.h"
#include "ZeltoTask.h"

using namespace DictionaryValues;

namespace {
const QString kName = QStringLiteral("name");
const QString kTasks = QStringLiteral("tasks");
} // namespace

std::unique_ptr<ZeltoTag> ZeltoTag::initFromDictionnary(const QVariantMap& dictionary)
{
    auto tag = std::make_unique<ZeltoTag>(readString(dictionary, kName));
    tag->m_tasks = toUInt64List(dictionary.value(kTasks));
    return tag;
}

QVariantMap ZeltoTag::toDictionnary() const
{
    QVariantMap dictionary;
    // A null name leaves its key out; an empty one is written.
    if (!m_name.isNull())
        dictionary.insert(kName, m_name);
    dictionary.insert(kTasks, fromUInt64List(m_tasks));
    return dictionary;
}

void ZeltoTag::_addTask(const ZeltoTask& task)
{
    m_tasks.append(task.ID());
    m_stamp.renew();
}

void ZeltoTag::_removeTask(const ZeltoTask& task)
{
    // Removing 5 from 5, 7, 5 takes two entries and renews the stamp; removing 9 takes none and
    // keeps it.
    if (m_tasks.removeAll(task.ID()) > 0)
        m_stamp.renew();
}
