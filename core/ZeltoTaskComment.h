/*
 * Holds one comment on a task, tied to its author and task by plain identifiers instead of
 * pointers. The setters store what they are given, without checking it or updating another record.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <memory>

class ZeltoTaskComment
{
public:
    // Dated now, no text, every identifier 0.
    ZeltoTaskComment();

    static std::unique_ptr<ZeltoTaskComment> initFromDictionnary(const QVariantMap& dictionary);
    QVariantMap toDictionnary() const;

    const QString& text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    quint64 ID() const { return m_ID; }
    void setID(quint64 identifier) { m_ID = identifier; }
    // The author's member.
    quint64 userID() const { return m_userID; }
    void setUserID(quint64 identifier) { m_userID = identifier; }
    quint64 taskID() const { return m_taskID; }
    // Changes this side only; the task's list of comments is extended through
    // ZeltoTask::_addComment.
    void setTaskID(quint64 identifier) { m_taskID = identifier; }
    const QDateTime& date() const { return m_date; }
    void setDate(const QDateTime& date) { m_date = date; }

    ZeltoTaskComment(const ZeltoTaskComment&) = delete;
    ZeltoTaskComment& operator=(const ZeltoTaskComment&) = delete;

private:
    struct Empty
    {
    };
    // Leaves the date invalid for initFromDictionnary to fill.
    explicit ZeltoTaskComment(Empty) {}

    // Null until set, and toDictionnary omits it while null.
    QString m_text;
    quint64 m_ID = 0;
    quint64 m_userID = 0;
    quint64 m_taskID = 0;
    QDateTime m_date;
};
