#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <mutex>

class AlertPresenter;
class DownloadProgressMeter;
class HttpsDownload;
class QDialog;
class QTemporaryDir;
class QWidget;
class ZDPrivilegedOperationContext;
namespace Ui {
class ZDAutoUpdater;
}

// Checks the update server for a newer version of the running program and, when the user
// agrees, downloads it, checks its signature and replaces the installed program with it.
// Main thread. The launch check uses the shared updater; each program's check-for-update
// command makes one of its own.
class ZDAutoUpdater : public QObject
{
    Q_OBJECT
public:
    struct Environment
    {
        // The program's settings: the updater's three keys and the deployment's values.
        std::function<QVariant(const QString& key)> value;
        std::function<void(const QString& key, const QVariant& value)> setValue;
        AlertPresenter* alerts = nullptr;
        // The update file's name and the running version.
        QString name;
        QString runningVersion;
        // The deployment's update base URL ("updateBaseURL"); empty: no check at all.
        QString baseUrl;
        // The deployment's signing key of the updates ("updatePublicKey", 32 bytes).
        QByteArray publicKey;
        // The program an update replaces.
        QString installedProgramPath;
        // Empty: the system's certificate authorities.
        QString caFile;
        // Where the private work folder is made.
        QString workFolderParent;
        // The runner used when the installation is not ours to write; its result is none when
        // the rights were refused. Empty when no runner exists (no pkexec or no helper): such
        // an installation is then refused with the privilege alert before any download.
        std::function<std::unique_ptr<ZDPrivilegedOperationContext>()> privilegedContext;
        // Ends the program after a successful update.
        std::function<void()> quit;
        QWidget* parentWindow = nullptr;

        // The running program's: its name, version and path, the deployment values read
        // through `value`, pkexec with the installed helper when both are there,
        // QCoreApplication::quit.
        static Environment standard(AlertPresenter* alerts,
                                    std::function<QVariant(const QString&)> value,
                                    std::function<void(const QString&, const QVariant&)> setValue);
    };

    explicit ZDAutoUpdater(Environment environment, QObject* parent = nullptr);
    ~ZDAutoUpdater() override;

    // At program start: keeps the environment for the shared updater and, when the settings
    // ask for a launch check and its interval has passed, runs its silent check 2 s later.
    static void load(const Environment& environment);
    // The shared updater (made on first use from the environment given to load()).
    static ZDAutoUpdater& sharedInstance();
    static void checkForUpdatesWithSharedInstance();

    // Interactive: tells when the program is up to date.
    void checkForUpdates();
    // Silent: shows nothing unless there is a newer version.
    void performSilentCheck();
    static quint32 versionStringToInt(const QString& version);

    bool checkInProgress() const;
    // The progress window while a download runs, else none.
    QDialog* downloadWindow() const { return m_downloadWindow.get(); }
    // The progress window's button: cancels the download.
    void downloadButtonAction();

signals:
    void autoUpdaterDidFinishDownloading(ZDAutoUpdater* updater);
    void autoUpdaterDidFinishInstalling(ZDAutoUpdater* updater);
    // Each end of a check, whatever the outcome (tests follow the updater by it).
    void checkEnded();

private:
    void beginCheck(bool silent);
    void startCheck();
    void updateTextReceived(const QByteArray& body);
    void offer(const QString& downloadUrl, const QString& title);
    bool mayInstall(bool* privileged);
    void startDownload(const QUrl& url);
    void downloadFinished();
    void signatureReceived(const QByteArray& signature);
    void install();
    void fail(const QString& reason);
    void endCheck();
    void closeDownloadWindow();
    void dropDownload();

    Environment m_environment;
    mutable std::mutex m_lock;
    bool m_checkInProgress = false;
    bool m_silentCheck = false;
    bool m_privilegedInstall = false;
    std::unique_ptr<HttpsDownload> m_download;
    std::unique_ptr<QTemporaryDir> m_workFolder;
    QString m_downloadTemporaryFilePath;
    QString m_signaturePath;
    QUrl m_downloadUrl;
    std::unique_ptr<DownloadProgressMeter> m_meter;
    std::unique_ptr<QDialog> m_downloadWindow;
    std::unique_ptr<Ui::ZDAutoUpdater> m_ui;
};
