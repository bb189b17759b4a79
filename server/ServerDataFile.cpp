/*
 * Packs the accounts and the document into one property list, and turns such a list back into the
 * two data files. Export takes the document from disk but the accounts from the UserManager.
 * Import first checks and re-encodes each part into a list of replacements, and only then hands
 * that list to replaceAll(), which stages the new files, swaps them in and rolls back on failure.
 * The account store is reloaded last, once the files have settled.
 */
#include "ServerDataFile.h"

#include "DataFile.h"
#include "PropertyListCoder.h"
#include "UserManager.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace ServerDataFile {

namespace {

const QString kVersionKey = QStringLiteral("version");
const QString kUsers = QStringLiteral("users");
const QString kDocument = QStringLiteral("document");
// Both suffixes are appended to the target's full path, so the staged file and the backup lie in
// the target's own folder and the rollback's rename stays within one directory.
const QString kNewSuffix = QStringLiteral(".import-new");
const QString kOldSuffix = QStringLiteral(".import-old");

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// A file that cannot be opened gives none, while an empty file gives an empty array, which is left
// to the parser to judge.
std::optional<QByteArray> readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// One file of a pair: written beside its target, flushed to disk, not yet in place.
std::optional<QString> writeBeside(const QString& target, const QByteArray& bytes, bool ownerOnly)
{
    // A returned value is the failure's text here, and none means success; the same holds for the
    // DataFile calls below.
    if (std::optional<QString> error = DataFile::ensureFolderFor(target))
        return error;
    return DataFile::writeComplete(target + kNewSuffix, {bytes}, ownerOnly);
}

struct Replacement
{
    // The final path; the staged and backup names are derived from it, so two replacements must
    // not share a target.
    QString target;
    QByteArray bytes;
    bool ownerOnly = false;
};

// Puts every new file in place, or none: each old file is kept aside until all are in.
bool replaceAll(const QList<Replacement>& replacements, QString* error)
{
    // Staging every file before the first swap lets a full disk or an unusable folder show up
    // while the targets are still as they were. The cleanup covers the whole list, as removing a
    // staged file that was not written yet does no harm.
    for (const Replacement& replacement : replacements) {
        if (const std::optional<QString> failure =
                writeBeside(replacement.target, replacement.bytes, replacement.ownerOnly)) {
            for (const Replacement& other : replacements)
                QFile::remove(other.target + kNewSuffix);
            setError(error, *failure);
            return false;
        }
    }
    // Points into `replacements`, which does not change during the call, so the pointers stay
    // valid for the rollback.
    QList<const Replacement*> done;
    for (const Replacement& replacement : replacements) {
        const QString& target = replacement.target;
        // A leftover backup has to go first: QFile::copy does not overwrite, and a rollback would
        // take the leftover for the old file of a target that had none.
        QFile::remove(target + kOldSuffix);
        const bool hadOld = QFileInfo::exists(target);
        // The old file is copied rather than moved, so the target keeps its name while the backup
        // is made. If the copy fails, putInPlace() is not reached.
        if ((hadOld && !QFile::copy(target, target + kOldSuffix)) ||
            DataFile::putInPlace(target + kNewSuffix, target)) {
            // Back to the old pair.
            for (const Replacement* placed : done) {
                // A backup shows that the target existed before, and ::rename puts it back over
                // the new file, which QFile::rename would refuse to do. Without a backup the
                // import created the file, so it is removed. If the document is in and the
                // accounts file then fails, this loop restores the document alone.
                if (QFileInfo::exists(placed->target + kOldSuffix))
                    ::rename(QFile::encodeName(placed->target + kOldSuffix).constData(),
                             QFile::encodeName(placed->target).constData());
                else
                    QFile::remove(placed->target);
            }
            for (const Replacement& other : replacements)
                QFile::remove(other.target + kNewSuffix);
            QFile::remove(target + kOldSuffix);
            setError(error, QStringLiteral("Could not replace %1.").arg(target));
            return false;
        }
        done.append(&replacement);
    }
    // The backups may go only now; dropping one inside the loop would leave a later failure
    // nothing to restore.
    for (const Replacement& replacement : replacements)
        QFile::remove(replacement.target + kOldSuffix);
    return true;
}

} // namespace

ExportResult exportTo(const QString& target, const UserManager& accounts,
                      const QString& documentPath, QString* error)
{
    // This result leaves `error` untouched, unlike Failed.
    if (!QFileInfo::exists(documentPath))
        return ExportResult::NoDocument;
    const std::optional<QByteArray> documentBytes = readFile(documentPath);
    // A document the export cannot hold is never exported as an empty one.
    const std::optional<QVariantMap> document =
        documentBytes ? PropertyListCoder::dictionnaryFromXMLData(*documentBytes) : std::nullopt;
    if (!document) {
        setError(error, QStringLiteral("%1 could not be read as a document.").arg(documentPath));
        return ExportResult::Failed;
    }
    const QVariantMap data{{kVersionKey, kVersion},
                           {kUsers, accounts.allUsersAsDictionnary(true)},
                           {kDocument, *document}};
    const std::optional<QByteArray> bytes = PropertyListCoder::serializeToXMLData(data);
    if (!bytes) {
        setError(error, QStringLiteral("The data holds a value a property list cannot carry."));
        return ExportResult::Failed;
    }
    if (bytes->size() > PropertyListCoder::Limits().maxBytes) {
        setError(error, QStringLiteral("The data are too large to be imported again (%1 bytes).")
                            .arg(bytes->size()));
        return ExportResult::Failed;
    }
    if (std::optional<QString> failure = DataFile::writeAtomically(target, *bytes, true)) {
        setError(error, *failure);
        return ExportResult::Failed;
    }
    return ExportResult::Written;
}

ImportResult importFrom(const QString& source, UserManager& accounts, const QString& documentPath,
                        const QString& usersPath, QString* error)
{
    // A source that cannot be opened or parsed leaves `version` invalid, so it ends as
    // NotServerData with `error` unset.
    const std::optional<QByteArray> bytes = readFile(source);
    const std::optional<QVariantMap> data =
        bytes ? PropertyListCoder::dictionnaryFromXMLData(*bytes) : std::nullopt;
    // The version is the string "5.0"; QVariant's own comparison would take the number too.
    const QVariant version = data ? data->value(kVersionKey) : QVariant();
    if (version.typeId() != QMetaType::QString || version.toString() != kVersion)
        return ImportResult::NotServerData;

    // Stays empty when the file holds only the version; replaceAll() then writes nothing and the
    // result is Imported.
    QList<Replacement> replacements;
    if (data->contains(kDocument)) {
        const QVariant document = data->value(kDocument);
        if (document.typeId() != QMetaType::QVariantMap)
            return ImportResult::NotServerData;
        const std::optional<QByteArray> coded =
            PropertyListCoder::serializeToXMLData(document.toMap());
        if (!coded)
            return ImportResult::NotServerData;
        replacements.append({documentPath, *coded, false});
    }
    if (data->contains(kUsers)) {
        // Anything but a list of accounts would read as an empty store, which opens the first
        // setup to anybody.
        const QVariant users = data->value(kUsers);
        if (users.typeId() != QMetaType::QVariantList)
            return ImportResult::NotServerData;
        for (const QVariant& entry : users.toList()) {
            if (entry.typeId() != QMetaType::QVariantMap)
                return ImportResult::NotServerData;
        }
        if (users.toList().isEmpty())
            return ImportResult::NoAccounts;
        const std::optional<QByteArray> coded = PropertyListCoder::serializeValueToXMLData(users);
        if (!coded)
            return ImportResult::NotServerData;
        replacements.append({usersPath, *coded, true});
    }

    const bool written = replaceAll(replacements, error);
    // Done after a failure too, so that the store reads whichever accounts file the attempt left
    // on disk.
    accounts.reloadUsers();
    return written ? ImportResult::Imported : ImportResult::Failed;
}

} // namespace ServerDataFile
