#pragma once

#include <QStringList>

// The stored names uploaded during the current edit: only their stored files are deleted when
// the user removes the document again before the edit ends; the server deletes the others
// when the task without them arrives.
class DocumentsAddedInEdit
{
public:
    // A new edit starts with none.
    void clear() { m_names.clear(); }
    void uploadStarted(const QString& storedName) { m_names.append(storedName); }
    void uploadFailed(const QString& storedName) { m_names.removeAll(storedName); }
    // The document is removed from the task: true when its stored file is to be deleted now.
    bool documentRemoved(const QString& storedName) { return m_names.removeAll(storedName) > 0; }
    const QStringList& names() const { return m_names; }

private:
    QStringList m_names;
};
