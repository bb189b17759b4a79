/*
 * Stores a package's two dictionaries as XML property lists and reads the project one back.
 * Writing stops at the first error and returns its text; reading gives no value on failure.
 */
#include "KorvelPackageFiles.h"

#include "PropertyListCoder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

std::optional<QString> writeFile(const QString& path, const QVariantMap& dictionary)
{
    // Serializing comes before the file is opened, so a value that can't be stored leaves an
    // existing file untouched.
    const std::optional<QByteArray> bytes = PropertyListCoder::serializeToXMLData(dictionary);
    if (!bytes)
        return QStringLiteral("%1 holds a value a property list cannot carry").arg(path);
    QSaveFile file(path);
    // A short write counts as failure too. Without a commit, QSaveFile discards its temporary
    // file.
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit())
        return QStringLiteral("%1: %2").arg(path, file.errorString());
    return std::nullopt;
}

} // namespace

std::optional<QString> KorvelPackageFiles::write(const QString& folder, const QVariantMap& project,
                                                 const QVariantMap& metadata)
{
    const QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        return QStringLiteral("%1: the folder cannot be created").arg(folder);
    if (auto error = writeFile(dir.filePath(QStringLiteral("project.xml")), project))
        return error;
    return writeFile(dir.filePath(QStringLiteral("metadata.xml")), metadata);
}

std::optional<QVariantMap> KorvelPackageFiles::readProject(const QString& folder)
{
    QFile file(QDir(folder).filePath(QStringLiteral("project.xml")));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxProjectBytes)
        return std::nullopt;
    // One byte beyond the limit is requested, so a file that grew after the size check is still
    // caught.
    const QByteArray bytes = file.read(kMaxProjectBytes + 1);
    if (bytes.size() > kMaxProjectBytes)
        return std::nullopt;
    return PropertyListCoder::dictionnaryFromXMLData(bytes);
}
