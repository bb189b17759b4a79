/*
 * Replaces one file durably by writing a temporary beside it, flushing that, renaming it over the
 * target and flushing the folder, and reports whether every step succeeded.
 */
#include "DurableWrite.h"

#include "RetiredFile.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace DurableWrite {

bool replace(const QString& folder, const QByteArray& bytes, RetiredFile& replaced)
{
    const QByteArray temporary = QFile::encodeName(folder + QStringLiteral("/plain.xml.saving"));
    const QString target = folder + QStringLiteral("/plain.xml");
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    // The call stands left of "&& ok" so that it runs even after an earlier failure; close in
    // particular must not be skipped.
    ok = ::fdatasync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    replaced.hold(target);
    ok = ::rename(temporary.constData(), QFile::encodeName(target).constData()) == 0 && ok;
    const int folderFd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = folderFd >= 0 && ::fsync(folderFd) == 0 && ok;
    if (folderFd >= 0)
        ::close(folderFd);
    return ok;
}

} // namespace DurableWrite
