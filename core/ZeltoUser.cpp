/*
 * Converts a member to and from its dictionary form and edits the list of task identifiers,
 * renewing the change stamp when that list changes. Only the member's side of an assignment is
 * handled here.
 */
#include "ZeltoUser.h"

#include "DictionaryValues.h"
#include "TaskIdentifierList.h"
#include "ZeltoTask.h"

using namespace DictionaryValues;

namespace {
const QString kName = QStringLiteral("name");
const QString kEmail = QStringLiteral("email");
const QString kID = QStringLiteral("ID");
const QString kTasks = QStringLiteral("tasks");
const QString kIcon = QStringLiteral("icon");
} // namespace

std::unique_ptr<ZeltoUser> ZeltoUser::initFromDictionnary(const QVariantMap& dictionary)
{
    auto user = std::make_unique<ZeltoUser>(readUInt64(dictionary, kID));
    user->m_name = readString(dictionary, kName);
    user->m_email = readString(dictionary, kEmail);
    user->m_iconBase64 = readString(dictionary, kIcon);
    // A stored list of 0, 4, 0, 9 becomes 4, 9.
    user->m_tasks = TaskIdentifierList::readDroppingZero(dictionary.value(kTasks));
    return user;
}

QVariantMap ZeltoUser::toDictionnary() const
{
    QVariantMap dictionary;
    if (!m_name.isNull())
        dictionary.insert(kName, m_name);
    if (!m_email.isNull())
        dictionary.insert(kEmail, m_email);
    dictionary.insert(kID, m_ID);
    dictionary.insert(kTasks, fromUInt64List(m_tasks));
    // No key is written for a null icon, so it reads back as no icon.
    if (!m_iconBase64.isNull())
        dictionary.insert(kIcon, m_iconBase64);
    return dictionary;
}

void ZeltoUser::_addTask(const ZeltoTask& task)
{
    // Adding a task twice lists it twice here, while the task's own list of users holds the member
    // once.
    m_tasks.append(task.ID());
    m_stamp.renew();
}

void ZeltoUser::_removeTask(const ZeltoTask& task)
{
    if (m_tasks.removeAll(task.ID()) > 0)
        m_stamp.renew();
}
