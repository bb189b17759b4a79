/*
 * Holds the rules for attaching files to tasks as static functions without state: measuring an
 * item, naming it for storage, accepting a drop and reading a stored name back. Reading back is
 * left to StoredDocumentName and PeerFileName.
 */
#include "DocumentAttachmentRules.h"

#include "Localization.h"
#include "PeerFileName.h"
#include "StoredDocumentName.h"

#include <QDirIterator>
#include <QFileInfo>

const QString DocumentAttachmentRules::kTooBigTitle = QStringLiteral("File size exceed 10Mb limit");
const QString DocumentAttachmentRules::kTooBigText =
    QStringLiteral("%@ is too big to be uploaded as a document.");
const QString DocumentAttachmentRules::kUploadErrorTitle = QStringLiteral("File upload error");
const QString DocumentAttachmentRules::kUploadErrorText =
    QStringLiteral("There was an error while uploading the file to the server : %@");
const QString DocumentAttachmentRules::kDownloadErrorTitle = QStringLiteral("File download error");
const QString DocumentAttachmentRules::kDownloadErrorText =
    QStringLiteral("There was an error while downloading the file to the server : %@");

qint64 DocumentAttachmentRules::itemSize(const QString& path)
{
    const QFileInfo info(path);
    // A path that does not exist counts as a file here and gives 0.
    if (!info.isDir())
        return info.size();
    qint64 total = 0;
    // Hidden files count too. The System flag also lists devices, pipes and broken links, which
    // the isFile test below leaves out.
    QDirIterator files(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        // Linked files count with their target's size: the archive will hold their bytes.
        if (file.isFile())
            total += file.size();
    }
    return total;
}

QString DocumentAttachmentRules::storedName(const QUuid& uuid, const QString& itemPath, bool folder)
{
    const QString uuidText = uuid.toString(QUuid::WithoutBraces).toUpper();
    // Both values go in with one call, so a "%1" within a file name stays as it is. The path must
    // not end in a slash, for which fileName is empty. A folder "Plans" ends up as the UUID
    // followed by "_Plans.zip".
    const QString name = QStringLiteral("%1_%2").arg(uuidText, QFileInfo(itemPath).fileName());
    return folder ? name + QStringLiteral(".zip") : name;
}

std::optional<QString> DocumentAttachmentRules::droppedItem(const QList<QUrl>& urls)
{
    // The count is tested first, since first() must not be called on an empty list.
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return std::nullopt;
    const QString path = urls.first().toLocalFile();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return std::nullopt;
    return path;
}

bool DocumentAttachmentRules::isZippedFolder(const QString& storedName)
{
    return StoredDocumentName::fromStoredName(storedName).zipped;
}

QString DocumentAttachmentRules::bundleExtension(const QString& storedName)
{
    return StoredDocumentName::fromStoredName(storedName).type;
}

bool DocumentAttachmentRules::isPreviewable(const QString& storedName)
{
    const QString name = PeerFileName::displayName(storedName);
    // Only what follows the last dot counts: "plan.png.txt" is a txt, and a name without a dot has
    // no extension.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    return extension == QStringLiteral("png") || extension == QStringLiteral("jpg");
}

QString DocumentAttachmentRules::filled(const QString& text, const QString& value)
{
    return Localization::formatted(text, {value});
}
