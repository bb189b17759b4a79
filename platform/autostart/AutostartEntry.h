#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

// Launch at login through the XDG autostart entry "<id>.desktop" in the user's autostart
// folder ($XDG_CONFIG_HOME/autostart, else ~/.config/autostart). The entry is on when it
// exists, runs the program's path and is neither hidden nor switched off for GNOME.
//
// The folder is watched, so changes made elsewhere (a settings tool, a text editor) reach
// changed(); own changes announce themselves once. Thread: the one that made the object.
class AutostartEntry : public QObject
{
    Q_OBJECT

public:
    // programPath: the executable that the entry starts, made absolute here. displayName: the
    // entry's Name. The folder is made when missing so that it can be watched.
    AutostartEntry(const QString& id, const QString& displayName, const QString& programPath,
                   QObject* parent = nullptr);

    // The user's autostart folder, from the environment at the time of the call.
    static QString defaultFolder();

    QString filePath() const { return m_filePath; }
    QString programPath() const { return m_programPath; }

    bool isEnabled() const;
    // Writes the entry (atomically) or removes it; false when the file could not be written
    // or removed. Turning off removes only an entry that starts this program.
    bool setEnabled(bool enabled);

signals:
    // The entry was written, changed or removed, here or elsewhere.
    void changed();

private:
    QByteArray snapshot() const;
    void watch();
    void refresh();

    QString m_folder;
    QString m_filePath;
    QString m_displayName;
    QString m_programPath;
    QFileSystemWatcher m_watcher;
    QByteArray m_lastSnapshot;
};
