/*
 * Reads the shared document at start and writes it on each save. load gives a document even when
 * the file cannot be read, starting from an empty one once the file has been moved aside. If the
 * move fails, m_saveRefused makes save return an error for the rest of this object's life.
 */
#include "DocumentFile.h"

#include "DataFile.h"
#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "ServerLog.h"
#include "ZeltoDocument.h"

#include <QFile>
#include <QFileInfo>

DocumentFile::DocumentFile(QString filePath) : m_filePath(std::move(filePath)) {}

bool DocumentFile::exists() const
{
    return QFileInfo::exists(m_filePath);
}

std::unique_ptr<ZeltoDocument> DocumentFile::load()
{
    std::optional<QVariantMap> dictionary;
    QFile file(m_filePath);
    if (file.open(QIODevice::ReadOnly))
        dictionary = PropertyListCoder::dictionnaryFromXMLData(file.readAll());
    file.close();

    // Empty both when the file could not be opened and when its bytes did not parse; the two are
    // treated alike.
    if (!dictionary) {
        if (const std::optional<QString> aside = DataFile::moveAside(m_filePath)) {
            ServerLog::printLog(
                QStringLiteral("%1 is not a readable document; moved it to %2 and starting with "
                               "an empty document.\n")
                    .arg(m_filePath, *aside));
        } else {
            m_saveRefused = true;
            ServerLog::printLog(
                QStringLiteral("%1 is not a readable document and could not be moved aside; "
                               "starting with an empty document and saving none until it is "
                               "mended.\n")
                    .arg(m_filePath));
        }
        dictionary = QVariantMap();
    }

    std::unique_ptr<ZeltoDocument> document = ZeltoDocument::initFromDictionnary(*dictionary);
    for (const std::unique_ptr<ZeltoTask>& task : document->tasks())
        task->attributes().remove(kZeltoTaskEditedAttribute);
    return document;
}

std::optional<QString> DocumentFile::save(const QList<QByteArray>& propertyList)
{
    if (m_saveRefused)
        return QStringLiteral("%1 is unreadable and still in place.").arg(m_filePath);
    // `false` gives the file the umask's mode rather than owner-only access. The replaced file
    // stays held in m_replaced until releaseReplaced.
    return DataFile::writeAtomically(m_filePath, propertyList, false, &m_replaced);
}
