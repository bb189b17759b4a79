#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class ZeltoCategory;
class ZeltoTaskComment;
class ZeltoUser;

// A task of the shared document. It holds its ends of every relation but never keeps them
// in step with the other side: only ZeltoDocument calls the link operations.
class ZeltoTask
{
public:
    // "New Task", due today at 00:00 local time, no due time.
    ZeltoTask();
    explicit ZeltoTask(quint64 identifier);

    // Reading starts from an empty record: a missing key gives the empty value, never the
    // defaults of a fresh task. Values of the wrong kind read as missing.
    static std::unique_ptr<ZeltoTask> initFromDictionnary(const QVariantMap& dictionary);
    QVariantMap toDictionnary() const;

    // A new task with the same values and lists but an empty attribute dictionary, so that a
    // copy never carries the edit lock or the creation and completion stamps.
    std::unique_ptr<ZeltoTask> copy() const;

    bool isEqualToTask(const ZeltoTask& other) const;

    const QList<quint64>& categories() const { return m_categories; }
    const QList<quint64>& users() const { return m_users; }
    const QStringList& documentsFile() const { return m_documentsFile; }
    const QList<quint64>& comments() const { return m_comments; }

    void addDocumentFile(const QString& storedName);
    void removeDocumentFile(const QString& storedName);
    void setDocumentsFile(const QStringList& storedNames) { m_documentsFile = storedNames; }

    void _addToCategory(const ZeltoCategory& category);
    void _removeFromCategory(const ZeltoCategory& category);
    void _addToUser(const ZeltoUser& user);
    void _removeFromUser(const ZeltoUser& user);
    void _addComment(const ZeltoTaskComment& comment);

    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    const QDateTime& date() const { return m_date; }
    void setDate(const QDateTime& date) { m_date = date; }
    bool noDueDate() const { return m_noDueDate; }
    void setNoDueDate(bool noDueDate) { m_noDueDate = noDueDate; }
    bool noDueTime() const { return m_noDueTime; }
    void setNoDueTime(bool noDueTime) { m_noDueTime = noDueTime; }
    const QString& description() const { return m_description; }
    void setDescription(const QString& description) { m_description = description; }
    float priority() const { return m_priority; }
    void setPriority(float priority) { m_priority = priority; }
    const QStringList& tags() const { return m_tags; }
    void setTags(const QStringList& tags) { m_tags = tags; }
    // Only ZeltoDocument calls this, with the tag's side.
    void _appendTag(const QString& name) { m_tags.append(name); }
    quint64 ID() const { return m_ID; }
    void setID(quint64 identifier) { m_ID = identifier; }
    bool done() const { return m_done; }
    void setDone(bool done) { m_done = done; }
    bool flagged() const { return m_flagged; }
    void setFlagged(bool flagged) { m_flagged = flagged; }

    // Handed out by reference: the server and the dispatchers change it in place.
    QVariantMap& attributes() { return m_attributes; }
    const QVariantMap& attributes() const { return m_attributes; }

    ZeltoTask(const ZeltoTask&) = delete;
    ZeltoTask& operator=(const ZeltoTask&) = delete;

private:
    struct Empty
    {
    };
    explicit ZeltoTask(Empty);

    QList<quint64> m_categories;
    QList<quint64> m_users;
    QStringList m_documentsFile;
    QList<quint64> m_comments;
    bool m_noDueDate = false;
    bool m_noDueTime = true;
    bool m_done = false;
    bool m_flagged = false;
    float m_priority = 0;
    QString m_title;
    QDateTime m_date;
    QString m_description;
    QStringList m_tags;
    QVariantMap m_attributes;
    quint64 m_ID = 0;
};
