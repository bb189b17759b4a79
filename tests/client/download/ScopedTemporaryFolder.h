#pragma once

#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

// Points the user's temporary folder (TMPDIR) at a folder of the test's own while it lives,
// so a test sees exactly the temporary folders its downloads make.
class ScopedTemporaryFolder
{
public:
    ScopedTemporaryFolder()
        : m_previous(qgetenv("TMPDIR")), m_hadPrevious(qEnvironmentVariableIsSet("TMPDIR"))
    {
        // Peers made meanwhile put their folders here too, and some run as other accounts.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadOther | QFile::ExeOther |
                                                QFile::ReadGroup | QFile::ExeGroup);
        qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
    }
    ~ScopedTemporaryFolder()
    {
        if (m_hadPrevious)
            qputenv("TMPDIR", m_previous);
        else
            qunsetenv("TMPDIR");
    }

    QString path() const { return m_dir.path(); }
    // The download folders in it now.
    QStringList downloadFolders() const
    {
        return QDir(m_dir.path()).entryList({QStringLiteral("Zelto-*")}, QDir::Dirs | QDir::Hidden);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious;
};
