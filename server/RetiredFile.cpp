#include "RetiredFile.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

RetiredFile::~RetiredFile()
{
    release();
}

void RetiredFile::hold(const QString& path)
{
    release();
    // A path descriptor reads nothing, so it needs no permission and never blocks, even on
    // a device or a pipe standing where the file was.
    m_descriptor = ::open(QFile::encodeName(path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
}

void RetiredFile::release()
{
    if (m_descriptor < 0)
        return;
    ::close(m_descriptor);
    m_descriptor = -1;
}
