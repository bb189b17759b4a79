#include "FolderZip.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>
#include <QTemporaryFile>

#include <minizip/unzip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

namespace FolderZip {
namespace {

constexpr int kMaxDepth = 256;
// General-purpose flag bit 11: the entry's name is UTF-8.
constexpr uLong kUtf8NameFlag = 1u << 11;
constexpr uLong kEncryptedFlag = 1u << 0;
constexpr int kStored = 0;
constexpr int kDeflated = Z_DEFLATED;
constexpr unsigned kReadChunk = 64 * 1024;
// zipWriteInFileInZip takes an unsigned length, so larger contents go in pieces of this size.
constexpr qsizetype kWritePiece = qsizetype(1) << 30;

QString quoted(const QString& text)
{
    return QStringLiteral("\"%1\"").arg(text);
}

Result failure(const QString& error)
{
    Result result;
    result.error = error;
    return result;
}

// ---- Zipping

struct ZipWalk
{
    zipFile archive = nullptr;
    // The archive being written, when it lies inside the folder: never added to itself.
    QString excludedName;
    QString excludedCanonicalPath;
    // Canonical paths of the folders from the top down to the one being listed.
    QStringList descent;
    Result result;
};

zip_fileinfo entryDate()
{
    const QDateTime now = QDateTime::currentDateTime();
    zip_fileinfo info{};
    info.tmz_date.tm_sec = uInt(now.time().second());
    info.tmz_date.tm_min = uInt(now.time().minute());
    info.tmz_date.tm_hour = uInt(now.time().hour());
    info.tmz_date.tm_mday = uInt(now.date().day());
    info.tmz_date.tm_mon = uInt(now.date().month() - 1);
    info.tmz_date.tm_year = uInt(now.date().year());
    return info;
}

void addFile(ZipWalk& walk, const QFileInfo& item, const QString& entryName)
{
    QByteArray content;
    // Only regular files are read: a pipe or a device could block or never end.
    if (item.isFile()) {
        QFile file(item.filePath());
        if (file.open(QIODevice::ReadOnly))
            content = file.readAll();
    }

    const QByteArray name = entryName.toUtf8();
    const zip_fileinfo info = entryDate();
    const int zip64 = content.size() >= 0xffffffffLL ? 1 : 0;
    if (zipOpenNewFileInZip4_64(walk.archive, name.constData(), &info, nullptr, 0, nullptr, 0,
                                nullptr, kStored, 0, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                Z_DEFAULT_STRATEGY, nullptr, 0, 0, kUtf8NameFlag,
                                zip64) != ZIP_OK) {
        walk.result.error = QStringLiteral("Could not add %1 to the archive.").arg(quoted(name));
        return;
    }
    bool written = true;
    for (qsizetype at = 0; written && at < content.size(); at += kWritePiece) {
        const qsizetype piece = std::min(kWritePiece, content.size() - at);
        written =
            zipWriteInFileInZip(walk.archive, content.constData() + at, unsigned(piece)) == ZIP_OK;
    }
    if (zipCloseFileInZip(walk.archive) != ZIP_OK || !written)
        walk.result.error =
            QStringLiteral("Could not write %1 into the archive (is the disk full?).")
                .arg(quoted(entryName));
}

void addFolder(ZipWalk& walk, const QString& folderPath, const QString& prefix)
{
    // Links are followed, so a link to a folder above would lead down forever.
    const QString canonical = QFileInfo(folderPath).canonicalFilePath();
    if (canonical.isEmpty() || walk.descent.contains(canonical) ||
        walk.descent.size() >= kMaxDepth) {
        ++walk.result.skippedEntries;
        return;
    }
    walk.descent.append(canonical);

    const QFileInfoList items =
        QDir(folderPath)
            .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Name);
    for (const QFileInfo& item : items) {
        const QString entryName =
            prefix.isEmpty() ? item.fileName() : prefix + QLatin1Char('/') + item.fileName();
        if (item.isDir())
            addFolder(walk, item.filePath(), entryName);
        else if (item.fileName() != walk.excludedName ||
                 item.canonicalFilePath() != walk.excludedCanonicalPath)
            addFile(walk, item, entryName);
        if (!walk.result.ok())
            break;
    }
    walk.descent.removeLast();
}

// ---- Unzipping

// What the entry being read holds, or why it cannot be taken.
struct EntryContent
{
    QByteArray bytes;
    QString error;
};

// The components of a path below the destination that the entry's name gives, or none when
// the name could lead out of it or cannot name a file there. A trailing "/" (a folder entry)
// is dropped.
std::optional<QStringList> safeComponents(const QByteArray& rawName)
{
    // A backslash is a separator to some unzippers ("..\\x"); refusing it keeps all readings
    // of the name inside the destination.
    if (rawName.isEmpty() || rawName.startsWith('/') || rawName.contains('\\') ||
        rawName.contains('\0'))
        return std::nullopt;
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString name = decode(rawName);
    if (decode.hasError())
        return std::nullopt;
    if (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    const QStringList components = name.split(QLatin1Char('/'));
    for (const QString& component : components) {
        if (component.isEmpty() || component == QLatin1String(".") ||
            component == QLatin1String(".."))
            return std::nullopt;
    }
    return components;
}

QString extensionOf(const QByteArray& rawName)
{
    const qsizetype slash = rawName.indexOf('/');
    const QString first = QString::fromUtf8(slash < 0 ? rawName : rawName.left(slash));
    const qsizetype dot = first.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : first.mid(dot + 1);
}

// Reads the current entry in chunks, stopping at the limit whatever its header says.
EntryContent readEntry(unzFile archive, const unz_file_info64& info, const QString& entryName,
                       qint64 limit, const Limits& limits)
{
    EntryContent content;
    const auto damaged = [&](const char* why) {
        content.error = QStringLiteral("The archive is damaged: the entry %1 %2.")
                            .arg(quoted(entryName), QLatin1String(why));
        return content;
    };
    const auto tooLarge = [&] {
        content.error =
            limit < limits.maxEntryBytes
                ? QStringLiteral("The entry %1 would make the archive unpack to more than %2 "
                                 "bytes.")
                      .arg(quoted(entryName))
                      .arg(limits.maxTotalBytes)
                : QStringLiteral("The entry %1 is too large to unpack (more than %2 bytes).")
                      .arg(quoted(entryName))
                      .arg(limits.maxEntryBytes);
        return content;
    };

    if (info.compression_method != kStored && info.compression_method != kDeflated) {
        content.error = QStringLiteral("The entry %1 is compressed in a way that cannot be read.")
                            .arg(quoted(entryName));
        return content;
    }
    if (info.uncompressed_size > quint64(limit))
        return tooLarge();
    if (unzOpenCurrentFile(archive) != UNZ_OK)
        return damaged("cannot be opened");

    // The header's size is within the limit here; room for it saves a copy per doubling.
    content.bytes.reserve(qsizetype(info.uncompressed_size));
    QByteArray chunk(kReadChunk, Qt::Uninitialized);
    for (;;) {
        const int read = unzReadCurrentFile(archive, chunk.data(), kReadChunk);
        if (read < 0) {
            unzCloseCurrentFile(archive);
            return damaged("cannot be read");
        }
        if (read == 0)
            break;
        if (content.bytes.size() + read > limit) {
            unzCloseCurrentFile(archive);
            return tooLarge();
        }
        content.bytes.append(chunk.constData(), read);
    }
    // The checksum is checked only once the size in the header has been read, so a stream
    // that ends early has to be caught by its size.
    if (unzCloseCurrentFile(archive) != UNZ_OK)
        return damaged("fails its checksum");
    if (quint64(content.bytes.size()) != info.uncompressed_size)
        return damaged("is shorter than its header says");
    return content;
}

// minizip never looks for the end record at the very start of the file, so it refuses the
// archive of an empty folder: the end record alone, with no entries.
bool isEmptyArchive(const QString& archivePath)
{
    constexpr qsizetype kEndRecordSize = 22;
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly) || file.size() != kEndRecordSize)
        return false;
    const QByteArray end = file.readAll();
    return end.startsWith(QByteArrayLiteral("PK\x05\x06")) &&
           end.mid(4) == QByteArray(kEndRecordSize - 4, '\0');
}

enum class Placed
{
    Written,
    Blocked,
    Failed
};

// Writes the entry at destination/components, making the folders on the way. Nothing that
// stands in the destination as a symbolic link is followed, nor a folder replaced by a file.
Placed place(const QString& destination, const QStringList& components, bool isFolder,
             const QByteArray& bytes, QString* error)
{
    QString path = destination;
    for (qsizetype i = 0; i + 1 < components.size(); ++i) {
        path += QLatin1Char('/') + components[i];
        const QFileInfo info(path);
        if (info.isSymLink())
            return Placed::Blocked;
        if (info.isDir())
            continue;
        if (info.exists() && !info.isFile())
            return Placed::Blocked;
        // A file where a folder must be is an earlier entry naming that folder.
        if ((info.exists() && !QFile::remove(path)) || !QDir().mkdir(path)) {
            *error = QStringLiteral("Could not create the folder %1.").arg(quoted(path));
            return Placed::Failed;
        }
    }

    path += QLatin1Char('/') + components.last();
    const QFileInfo info(path);
    if (info.isSymLink())
        return Placed::Blocked;
    if (info.isDir())
        return isFolder ? Placed::Written : Placed::Blocked;
    // A pipe or a device would block or take the bytes elsewhere.
    if (info.exists() && !info.isFile())
        return Placed::Blocked;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        *error = QStringLiteral("Could not write %1: %2.").arg(quoted(path), file.errorString());
        return Placed::Failed;
    }
    return Placed::Written;
}

} // namespace

Result addFolderToZip(const QString& folderPath, zipFile archive, const QString& prefix)
{
    if (!QFileInfo(folderPath).isDir())
        return failure(QStringLiteral("%1 is not a folder.").arg(quoted(folderPath)));
    ZipWalk walk;
    walk.archive = archive;
    addFolder(walk, folderPath, prefix);
    return walk.result;
}

Result zipFolder(const QString& folderPath, const QString& archivePath)
{
    const QFileInfo folder(folderPath);
    if (!folder.isDir())
        return failure(QStringLiteral("%1 is not a folder.").arg(quoted(folderPath)));

    // A link at the archive's place stays a link: the file it points to is replaced.
    QFileInfo target(archivePath);
    if (target.isSymLink() && !target.canonicalFilePath().isEmpty())
        target = QFileInfo(target.canonicalFilePath());
    const QString finalPath = target.absoluteFilePath();

    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                             QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        return failure(QStringLiteral("Could not create the archive %1: %2.")
                           .arg(quoted(finalPath), temporary.errorString()));
    temporary.close();
    const QString temporaryPath = temporary.fileName();

    ZipWalk walk;
    walk.archive = zipOpen64(QFile::encodeName(temporaryPath).constData(), APPEND_STATUS_CREATE);
    if (!walk.archive)
        return failure(QStringLiteral("Could not create the archive %1.").arg(quoted(finalPath)));
    walk.excludedName = QFileInfo(temporaryPath).fileName();
    walk.excludedCanonicalPath = QFileInfo(temporaryPath).canonicalFilePath();
    const QString absoluteFolder = QDir::cleanPath(folder.absoluteFilePath());
    addFolder(walk, absoluteFolder, QFileInfo(absoluteFolder).fileName());

    const bool closed = zipClose(walk.archive, nullptr) == ZIP_OK;
    if (!walk.result.ok())
        return walk.result;
    if (!closed)
        return failure(QStringLiteral("Could not finish the archive %1 (is the disk full?).")
                           .arg(quoted(finalPath)));

    // The temporary file is private; an archive is as readable as any new file.
    const QFileDevice::Permissions permissions =
        target.exists() ? QFile::permissions(finalPath)
                        : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile::setPermissions(temporaryPath, permissions);
    // rename(2) replaces the old archive at once; QFile::rename would refuse to.
    if (std::rename(QFile::encodeName(temporaryPath).constData(),
                    QFile::encodeName(finalPath).constData()) != 0)
        return failure(QStringLiteral("Could not replace the archive %1: %2.")
                           .arg(quoted(finalPath), qt_error_string(errno)));
    temporary.setAutoRemove(false);
    return walk.result;
}

Result unzipBundle(const QString& archivePath, const QString& destinationFolder,
                   const QString& extension, const Limits& limits)
{
    unzFile archive = unzOpen64(QFile::encodeName(archivePath).constData());
    if (!archive && isEmptyArchive(archivePath))
        return Result();
    if (!archive)
        return failure(
            QStringLiteral("%1 is not a zip archive, or it is damaged.").arg(quoted(archivePath)));
    const QString destination = QDir::cleanPath(QDir(destinationFolder).absolutePath());
    Result result;
    if (!QDir().mkpath(destination)) {
        unzClose(archive);
        return failure(QStringLiteral("Could not create the folder %1.").arg(quoted(destination)));
    }

    // minizip takes the end of an archive without entries for a damaged first entry.
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(archive, &global) == UNZ_OK && global.number_entry == 0) {
        unzClose(archive);
        return result;
    }

    qint64 total = 0;
    QByteArray rawName(0x10000, Qt::Uninitialized);
    int status = unzGoToFirstFile(archive);
    for (; status == UNZ_OK; status = unzGoToNextFile(archive)) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(archive, &info, rawName.data(), uLong(rawName.size()), nullptr,
                                    0, nullptr, 0) != UNZ_OK) {
            status = UNZ_BADZIPFILE;
            break;
        }
        const QByteArray name = rawName.left(qsizetype(info.size_filename));
        if (extensionOf(name) != extension)
            continue;
        const std::optional<QStringList> components = safeComponents(name);
        if (!components || (info.flag & kEncryptedFlag)) {
            ++result.skippedEntries;
            continue;
        }
        const QString entryName = QString::fromUtf8(name);
        const qint64 limit = std::min(limits.maxEntryBytes, limits.maxTotalBytes - total);
        const EntryContent content = readEntry(archive, info, entryName, limit, limits);
        if (!content.error.isEmpty()) {
            result.error = content.error;
            break;
        }
        total += content.bytes.size();
        const Placed placed =
            place(destination, *components, name.endsWith('/'), content.bytes, &result.error);
        if (placed == Placed::Failed)
            break;
        if (placed == Placed::Blocked)
            ++result.skippedEntries;
    }
    if (result.ok() && status != UNZ_END_OF_LIST_OF_FILE)
        result.error = QStringLiteral("The archive %1 is damaged: its list of entries cannot be "
                                      "read.")
                           .arg(quoted(archivePath));
    unzClose(archive);
    return result;
}

} // namespace FolderZip
