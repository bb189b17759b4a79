/*
 * Turns the program's start at login on and off through a desktop entry file in the user's
 * autostart folder. The file itself is the state: isEnabled reads it afresh on each call, and
 * setEnabled writes or removes it. Watcher events and setEnabled both end in refresh, which renews
 * the watches and emits changed only when the file's bytes differ from the last snapshot.
 */
#include "AutostartEntry.h"

#include "AutostartLogging.h"
#include "DesktopEntryFile.h"
#include "DesktopExec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// A path as the system resolves it; a program that is gone still compares by its name.
QString resolvedPath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString resolvedProgram(const QString& program)
{
    if (QDir::isAbsolutePath(program))
        return resolvedPath(program);
    // A name that is not an absolute path is searched for in PATH; an empty result means it was
    // not found.
    const QString found = QStandardPaths::findExecutable(program);
    return found.isEmpty() ? QString() : resolvedPath(found);
}

} // namespace

AutostartEntry::AutostartEntry(const QString& id, const QString& displayName,
                               const QString& programPath, QObject* parent)
    : QObject(parent), m_folder(defaultFolder()),
      m_filePath(m_folder + u'/' + id + QStringLiteral(".desktop")), m_displayName(displayName),
      m_programPath(QFileInfo(programPath).absoluteFilePath())
{
    if (!QDir().mkpath(m_folder))
        qCWarning(lcAutostart).noquote()
            << QStringLiteral("Could not make the autostart folder %1.").arg(m_folder);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &AutostartEntry::refresh);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &AutostartEntry::refresh);
    watch();
    // Taken without emitting, so that the first refresh compares with the state found at
    // construction.
    m_lastSnapshot = snapshot();
}

QString AutostartEntry::defaultFolder()
{
    // XDG base directories ignore a relative XDG_CONFIG_HOME.
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString base = QDir::isAbsolutePath(configHome)
                             ? configHome
                             : QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base + QStringLiteral("/autostart"));
}

bool AutostartEntry::isEnabled() const
{
    const DesktopEntryFile entry = DesktopEntryFile::read(m_filePath);
    if (!entry.isValid() || entry.boolValue(QStringLiteral("Hidden"), false) ||
        !entry.boolValue(QStringLiteral("X-GNOME-Autostart-enabled"), true))
        return false;
    const QStringList arguments = DesktopExec::decode(entry.value(QStringLiteral("Exec")));
    // An entry that starts another program counts as off, so setEnabled(true) overwrites it and
    // setEnabled(false) leaves it alone.
    return !arguments.isEmpty() &&
           resolvedProgram(arguments.first()) == resolvedPath(m_programPath);
}

bool AutostartEntry::setEnabled(bool enabled)
{
    bool done = true;
    if (enabled && !isEnabled()) {
        // simplified() turns line breaks in the name into spaces, so the name cannot spill into a
        // further line of the entry.
        const QString contents =
            QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n"
                           "X-GNOME-Autostart-enabled=true\n")
                .arg(m_displayName.simplified(), DesktopExec::encode({m_programPath}));
        // QSaveFile replaces the entry only on commit, so a failed write leaves the old one whole.
        QSaveFile file(m_filePath);
        done =
            file.open(QIODevice::WriteOnly) && file.write(contents.toUtf8()) >= 0 && file.commit();
    } else if (!enabled && isEnabled()) {
        done = QFile::remove(m_filePath);
    }
    if (!done)
        qCWarning(lcAutostart).noquote()
            << QStringLiteral("Could not change the autostart entry %1.").arg(m_filePath);
    // Announces the change at once; the watcher's later event then finds the same snapshot and
    // stays silent.
    refresh();
    return done;
}

QByteArray AutostartEntry::snapshot() const
{
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A leading byte tells an empty file from a missing one.
    return QByteArrayLiteral("+") + file.readAll();
}

void AutostartEntry::watch()
{
    // A file replaced by a rename loses its watch, and a folder made anew needs one again.
    if (!m_watcher.directories().contains(m_folder) && QFileInfo(m_folder).isDir())
        m_watcher.addPath(m_folder);
    if (m_watcher.files().contains(m_filePath))
        m_watcher.removePath(m_filePath);
    if (QFileInfo::exists(m_filePath))
        m_watcher.addPath(m_filePath);
}

void AutostartEntry::refresh()
{
    // Watching comes before reading, so a change made just after the read still raises an event.
    watch();
    QByteArray current = snapshot();
    if (current == m_lastSnapshot)
        return;
    m_lastSnapshot = std::move(current);
    emit changed();
}
