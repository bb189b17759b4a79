/*
 * Converts a comment to and from its dictionary form. A fresh comment is dated at the moment of
 * creation, while one being read takes its date from the dictionary.
 */
#include "ZeltoTaskComment.h"

#include "DictionaryValues.h"

using namespace DictionaryValues;

namespace {
const QString kText = QStringLiteral("text");
const QString kID = QStringLiteral("ID");
const QString kUserID = QStringLiteral("userID");
const QString kTaskID = QStringLiteral("taskID");
const QString kDate = QStringLiteral("date");
} // namespace

ZeltoTaskComment::ZeltoTaskComment() : m_date(QDateTime::currentDateTime()) {}

std::unique_ptr<ZeltoTaskComment>
ZeltoTaskComment::initFromDictionnary(const QVariantMap& dictionary)
{
    // Starting from the empty constructor keeps the time of reading from passing for the comment's
    // date when the form has none.
    std::unique_ptr<ZeltoTaskComment> comment(new ZeltoTaskComment(Empty{}));
    comment->m_text = readString(dictionary, kText);
    comment->m_ID = readUInt64(dictionary, kID);
    comment->m_userID = readUInt64(dictionary, kUserID);
    comment->m_taskID = readUInt64(dictionary, kTaskID);
    comment->m_date = readDate(dictionary, kDate);
    return comment;
}

QVariantMap ZeltoTaskComment::toDictionnary() const
{
    QVariantMap dictionary;
    if (!m_text.isNull())
        dictionary.insert(kText, m_text);
    // Identifiers are written even when 0, whereas a null text or an invalid date leaves its key
    // out.
    dictionary.insert(kID, m_ID);
    dictionary.insert(kUserID, m_userID);
    dictionary.insert(kTaskID, m_taskID);
    if (m_date.isValid())
        dictionary.insert(kDate, m_date);
    return dictionary;
}
