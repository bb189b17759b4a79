#pragma once

#include "RetiredFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class ZeltoDocument;

// "document.xml": the shared document's dictionary form as an XML property list.
//
// A file that is not a readable property-list dictionary is moved aside, logged, and read as
// the empty dictionary; when it cannot be moved, saving is refused from then on, so that the
// next change never overwrites what someone may still mend.
class DocumentFile
{
public:
    explicit DocumentFile(QString filePath);

    const QString& filePath() const { return m_filePath; }
    bool exists() const;

    // The document of the file with every edit lock cleared (locks never outlive a run of
    // the server). Call when exists().
    std::unique_ptr<ZeltoDocument> load();

    // Writes the document's property list, as DocumentCoder made it in pieces. The error
    // sentence when the file could not be written (the old file is then whole).
    std::optional<QString> save(const QList<QByteArray>& propertyList);
    // A save holds the file it replaced, so that freeing it does not delay the save; this
    // lets it go, now or on a thread of its own.
    void releaseReplaced() { m_replaced.release(); }
    void releaseReplacedInBackground() { m_replaced.releaseInBackground(); }

private:
    QString m_filePath;
    RetiredFile m_replaced;
    bool m_saveRefused = false;
};
