/*
 * Creates tasks, converts them to and from their dictionary form, copies and compares them, and
 * edits their lists of links. A fresh task starts with localized texts and today's date, while one
 * being read starts blank and takes each field from the dictionary. The link methods store the
 * other record's identifier and change nothing on that record, so the caller has to update both
 * sides.
 */
#include "ZeltoTask.h"

#include "DictionaryValues.h"
#include "Localization.h"
#include "ZeltoCategory.h"
#include "ZeltoTaskComment.h"
#include "ZeltoUser.h"

#include <cmath>

using namespace DictionaryValues;

namespace {
const QString kTitle = QStringLiteral("title");
const QString kDate = QStringLiteral("date");
const QString kNoDueDate = QStringLiteral("noDueDate");
const QString kNoDueTime = QStringLiteral("noDueTime");
const QString kDescription = QStringLiteral("description");
const QString kPriority = QStringLiteral("priority");
const QString kDone = QStringLiteral("done");
const QString kFlagged = QStringLiteral("flagged");
const QString kTags = QStringLiteral("tags");
const QString kID = QStringLiteral("ID");
const QString kCategories = QStringLiteral("categories");
const QString kUsers = QStringLiteral("users");
const QString kDocumentsFile = QStringLiteral("documentsFile");
const QString kAttributes = QStringLiteral("attributes");
const QString kComments = QStringLiteral("comments");

// Keeps a list free of duplicates and in order of first insertion: adding 3 to 3, 8 leaves it
// unchanged, adding 5 gives 3, 8, 5.
void appendUnlessPresent(QList<quint64>& list, quint64 identifier)
{
    if (!list.contains(identifier))
        list.append(identifier);
}
} // namespace

ZeltoTask::ZeltoTask() : ZeltoTask(quint64(0)) {}

// startOfDay gives the first moment of the local day, which is later than 00:00 where a clock
// change skips midnight. The flags, priority and lists keep their member defaults.
ZeltoTask::ZeltoTask(quint64 identifier)
    : m_title(Localization::localizedString(QStringLiteral("New Task"))),
      m_date(QDate::currentDate().startOfDay()),
      m_description(Localization::localizedString(QStringLiteral("New task description..."))),
      m_ID(identifier)
{}

// Skips the localized texts and today's date, so the title and description stay null and the date
// invalid until the reader fills them.
ZeltoTask::ZeltoTask(Empty) {}

std::unique_ptr<ZeltoTask> ZeltoTask::initFromDictionnary(const QVariantMap& dictionary)
{
    // The constructor is private, which make_unique cannot reach, hence the plain new.
    std::unique_ptr<ZeltoTask> task(new ZeltoTask(Empty{}));
    task->m_title = readString(dictionary, kTitle);
    task->m_date = readDate(dictionary, kDate);
    task->m_noDueDate = readBool(dictionary, kNoDueDate);
    // The explicit default makes a form without this key read as having no due time, as in a fresh
    // task.
    task->m_noDueTime = readBool(dictionary, kNoDueTime, true);
    task->m_description = readString(dictionary, kDescription);
    task->m_priority = toFloat(dictionary.value(kPriority));
    task->m_done = readBool(dictionary, kDone);
    task->m_flagged = readBool(dictionary, kFlagged);
    // The lists are assigned directly, so the duplicate check of the link methods does not run on
    // them.
    task->m_tags = toStringList(dictionary.value(kTags));
    task->m_ID = readUInt64(dictionary, kID);
    task->m_categories = toUInt64List(dictionary.value(kCategories));
    task->m_users = toUInt64List(dictionary.value(kUsers));
    task->m_documentsFile = toStringList(dictionary.value(kDocumentsFile));
    task->m_attributes = toMap(dictionary.value(kAttributes));
    task->m_comments = toUInt64List(dictionary.value(kComments));
    return task;
}

QVariantMap ZeltoTask::toDictionnary() const
{
    QVariantMap dictionary;
    // A null title leaves its key out, so it is not confused with an empty title, which is
    // written.
    if (!m_title.isNull())
        dictionary.insert(kTitle, m_title);
    if (m_date.isValid())
        dictionary.insert(kDate, m_date);
    dictionary.insert(kNoDueDate, m_noDueDate);
    dictionary.insert(kNoDueTime, m_noDueTime);
    // Unlike the title, the description always gets a key: null is written as empty text, so the
    // two are the same after reading back.
    dictionary.insert(kDescription, m_description.isNull() ? QStringLiteral("") : m_description);
    // A double holds every float exactly, so widening loses nothing.
    dictionary.insert(kPriority, double(m_priority));
    dictionary.insert(kDone, m_done);
    dictionary.insert(kFlagged, m_flagged);
    dictionary.insert(kTags, fromStringList(m_tags));
    dictionary.insert(kID, m_ID);
    dictionary.insert(kCategories, fromUInt64List(m_categories));
    dictionary.insert(kUsers, fromUInt64List(m_users));
    dictionary.insert(kDocumentsFile, fromStringList(m_documentsFile));
    dictionary.insert(kAttributes, m_attributes);
    dictionary.insert(kComments, fromUInt64List(m_comments));
    return dictionary;
}

std::unique_ptr<ZeltoTask> ZeltoTask::copy() const
{
    auto task = std::make_unique<ZeltoTask>();
    task->m_title = m_title;
    task->m_date = m_date;
    task->m_noDueDate = m_noDueDate;
    task->m_noDueTime = m_noDueTime;
    task->m_description = m_description;
    task->m_priority = m_priority;
    task->m_done = m_done;
    // The copy shares its source's identifier until a caller sets another.
    task->m_ID = m_ID;
    task->m_flagged = m_flagged;
    task->m_tags = m_tags;
    task->m_categories = m_categories;
    task->m_users = m_users;
    task->m_documentsFile = m_documentsFile;
    task->m_comments = m_comments;
    return task;
}

// Done, flagged, due time, tags, links and identifier are not compared, so two tasks differing
// only in done are equal. A null text equals an empty one.
bool ZeltoTask::isEqualToTask(const ZeltoTask& other) const
{
    // Two missing dates count as the same instant; NaN priorities never compare equal.
    return m_title == other.m_title && m_description == other.m_description &&
           m_date == other.m_date && m_priority == other.m_priority &&
           m_noDueDate == other.m_noDueDate;
}

void ZeltoTask::addDocumentFile(const QString& storedName)
{
    // The same name can be listed twice; removeDocumentFile then takes both entries.
    m_documentsFile.append(storedName);
}

void ZeltoTask::removeDocumentFile(const QString& storedName)
{
    m_documentsFile.removeAll(storedName);
}

void ZeltoTask::_addToCategory(const ZeltoCategory& category)
{
    appendUnlessPresent(m_categories, category.ID());
}

void ZeltoTask::_removeFromCategory(const ZeltoCategory& category)
{
    // Matches the category's current identifier: if that changed after linking, the old entry
    // stays in the list.
    m_categories.removeAll(category.ID());
}

void ZeltoTask::_addToUser(const ZeltoUser& user)
{
    appendUnlessPresent(m_users, user.ID());
}

void ZeltoTask::_removeFromUser(const ZeltoUser& user)
{
    m_users.removeAll(user.ID());
}

void ZeltoTask::_addComment(const ZeltoTaskComment& comment)
{
    // A comment added twice is listed once. Its own taskID is not touched here.
    appendUnlessPresent(m_comments, comment.ID());
}
