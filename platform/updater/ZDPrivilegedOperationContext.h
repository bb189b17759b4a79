#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// Runs the updater's privileged helper with administrator rights, through pkexec (polkit).
// The helper does only the updater's operations (see UpdateHelperOperation); this runner never
// runs another program as root. The password prompt, its text and icon belong to the helper's
// polkit action ("An administrator password is required."); the action keeps the right for a
// few minutes, so the one prompt of the constructor covers the commands that follow.
// Main thread; the prompt and each command block it until they end.
class ZDPrivilegedOperationContext
{
public:
    // How the helper is started: `elevator` runs `helper` with the rights. Tests give a
    // launcher of their own.
    struct Launcher
    {
        QString elevator;
        QString helper;

        // pkexec and the installed helper; empty paths when either is missing.
        static Launcher standard();
        bool isAvailable() const { return !elevator.isEmpty() && !helper.isEmpty(); }
    };

    struct LaunchResult
    {
        bool started = false;
        // The helper's exit status; -1 when it did not start or did not exit normally.
        int exitStatus = -1;
    };

    // Chunks of the helper's output are read at most this long.
    static constexpr qint64 kReadChunk = 1023;

    // Asks for the right once (the helper's "check"); none when it was refused, cancelled or
    // could not be asked. iconPath and prompt stand for what the polkit action shows.
    static std::unique_ptr<ZDPrivilegedOperationContext>
    privilegedOperationContextWithIconPath(const QString& iconPath, const QString& prompt,
                                           const Launcher& launcher = Launcher::standard());

    // Runs the helper with `arguments` (the operation first). Returns once the helper has
    // ended; its whole output, decoded as UTF-8, is appended to `output` when one is given.
    // An empty vector starts nothing.
    LaunchResult launchCommand(const QStringList& arguments, QString* output = nullptr);

private:
    explicit ZDPrivilegedOperationContext(Launcher launcher) : m_launcher(std::move(launcher)) {}

    Launcher m_launcher;
};
