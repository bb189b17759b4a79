/*
 * Gives tests a disk that can fill up or turn read-only, and a process whose files cannot grow
 * past a limit. Both work through Linux system calls and undo themselves in their destructors.
 */
#include "SmallFileSystem.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const char kFiller[] = "filler";

} // namespace

SmallFileSystem::SmallFileSystem(qint64 bytes) : m_bytes(bytes)
{
    if (::geteuid() != 0)
        return;
    // mkdtemp overwrites the X's in place, so the path is read back from this buffer afterwards.
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/zelto-fs-XXXXXX"));
    if (!::mkdtemp(pattern.data()))
        return;
    m_path = QFile::decodeName(pattern);
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    m_mounted = ::mount("zelto-test", pattern.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                        options.constData()) == 0;
    // m_path stays set although the folder is removed, so only isMounted() tells whether the path
    // can be used.
    if (!m_mounted)
        ::rmdir(pattern.constData());
}

SmallFileSystem::~SmallFileSystem()
{
    if (!m_mounted)
        return;
    const QByteArray path = QFile::encodeName(m_path);
    // Lazily: a file the test left open must not keep the mount.
    ::umount2(path.constData(), MNT_DETACH);
    ::rmdir(path.constData());
}

bool SmallFileSystem::fill()
{
    const int fd = ::open(QFile::encodeName(filePath(QString::fromLatin1(kFiller))).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(64 * 1024, 'x');
    // Big blocks, then single bytes, until not one more fits.
    for (qsizetype size = block.size(); size > 0; size /= 2) {
        // A short write ends the round as an error does, and the halved size tries the rest:
        // 65536, 32768, and so on down to 1.
        while (::write(fd, block.constData(), size_t(size)) == size) {
        }
    }
    ::close(fd);
    return true;
}

void SmallFileSystem::free()
{
    QFile::remove(filePath(QString::fromLatin1(kFiller)));
}

bool SmallFileSystem::setReadOnly(bool readOnly)
{
    // Repeats the size and mode of the first mount, so that only the read-only flag changes.
    const QByteArray options = "size=" + QByteArray::number(m_bytes) + ",mode=0700";
    return ::mount("zelto-test", QFile::encodeName(m_path).constData(), "tmpfs",
                   MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0),
                   options.constData()) == 0;
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    m_oldSoft = limit.rlim_cur;
    m_oldHard = limit.rlim_max;
    std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again without privileges.
    limit.rlim_cur = rlim_t(bytes);
    m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    lift();
}

void FileSizeLimit::lift()
{
    // Makes a second call harmless, as when the destructor follows a lift() made by the test.
    if (!m_set)
        return;
    rlimit limit{rlim_t(m_oldSoft), rlim_t(m_oldHard)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    m_set = false;
}
