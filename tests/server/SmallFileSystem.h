#pragma once

#include <QString>

#include <sys/types.h>

// A small tmpfs of its own, for tests of what the server does when its disk fails. Mounting
// needs root: without it (or where mounting is not allowed) isMounted() is false and the test
// skips. Each one has a mount point of its own, so runs side by side never share it.
class SmallFileSystem
{
public:
    explicit SmallFileSystem(qint64 bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool isMounted() const { return m_mounted; }
    const QString& path() const { return m_path; }
    QString filePath(const QString& name) const { return m_path + QLatin1Char('/') + name; }

    // Takes every free byte with a filler file; free() gives them back.
    bool fill();
    void free();
    // Remounts read-only, or writable again.
    bool setReadOnly(bool readOnly);

private:
    QString m_path;
    qint64 m_bytes = 0;
    bool m_mounted = false;
};

// The file size limit of the process for as long as it lives (a writer going past it gets an
// error instead of SIGXFSZ).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    void lift();

private:
    bool m_set = false;
    unsigned long long m_oldSoft = 0;
    unsigned long long m_oldHard = 0;
};
