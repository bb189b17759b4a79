/*
 * Drives one update check from the request to the replaced program as a chain of callbacks: the
 * update text is fetched and judged, the user is asked, then the package and its signature are
 * downloaded, verified and installed. One HttpsDownload at a time sits in m_download, and each
 * step drops the finished one before it starts the next. m_checkInProgress is set in beginCheck()
 * and cleared in endCheck(), so every path out of the chain has to reach endCheck(), directly or
 * through fail(). The package and its signature live in a temporary work folder that is removed
 * when the check ends.
 */
#include "ZDAutoUpdater.h"

#include "AlertPresenter.h"
#include "DownloadProgressMeter.h"
#include "HttpsDownload.h"
#include "InstallationReplacer.h"
#include "Localization.h"
#include "PackageSignature.h"
#include "ui_ZDAutoUpdater.h"
#include "UpdaterLogging.h"
#include "UpdateRules.h"
#include "ZDPrivilegedOperationContext.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

using Localization::localizedString;

namespace {

const QString kCheckAtLaunch = QStringLiteral("ZDAutoUpdater_CheckAtLaunch");
const QString kCheckAtLaunchInterval = QStringLiteral("ZDAutoUpdater_CheckAtLaunchInterval");
const QString kLastCheckDate = QStringLiteral("ZDAutoUpdater_LastCheckDate");
constexpr int kLaunchCheckDelayMs = 2000;
// The two limits bound bodies that are collected in memory; the package goes to a file and has a
// limit of its own.
constexpr qint64 kMaxUpdateTextBytes = 64 * 1024;
constexpr qint64 kMaxSignatureBytes = 1024;

// The stored last check date and the time compared with it in load() both come from here, so they
// share one origin. Changing the offset would shift every date already saved in the settings.
double nowSinceReferenceDate()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - UpdateRules::kReferenceDateOffset;
}

double nowSeconds()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// A function-local static is constructed on first use, so the lock and the environment below do
// not depend on the initialization order of other files' globals.
std::mutex& sharedLock()
{
    static std::mutex lock;
    return lock;
}

std::optional<ZDAutoUpdater::Environment>& sharedEnvironment()
{
    static std::optional<ZDAutoUpdater::Environment> environment;
    return environment;
}

} // namespace

ZDAutoUpdater::Environment
ZDAutoUpdater::Environment::standard(AlertPresenter* alerts,
                                     std::function<QVariant(const QString&)> value,
                                     std::function<void(const QString&, const QVariant&)> setValue)
{
    Environment environment;
    environment.value = std::move(value);
    environment.setValue = std::move(setValue);
    environment.alerts = alerts;
    environment.name = QCoreApplication::applicationName();
    environment.runningVersion = QCoreApplication::applicationVersion();
    // Read through the member, because the `value` parameter was moved from above and can no
    // longer be called.
    environment.baseUrl = environment.value(QStringLiteral("updateBaseURL")).toString();
    environment.publicKey = PackageSignature::decodePublicKey(
        environment.value(QStringLiteral("updatePublicKey")).toString());
    // The canonical path resolves symbolic links, so an update replaces the real file and not a
    // link to it. It is empty when the file does not exist.
    environment.installedProgramPath =
        QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    environment.workFolderParent = QDir::tempPath();
    // Without pkexec or the installed helper nothing can get the rights: an installation that
    // is not ours to write is then refused before anything is downloaded.
    const ZDPrivilegedOperationContext::Launcher launcher =
        ZDPrivilegedOperationContext::Launcher::standard();
    if (launcher.isAvailable())
        environment.privilegedContext = [launcher] {
            // Runs only when install() calls it, so the password prompt comes after the download
            // and the signature check, not at program start.
            return ZDPrivilegedOperationContext::privilegedOperationContextWithIconPath(
                QStringLiteral("CheckUpIcon"),
                localizedString(QStringLiteral("An administrator password is required.")),
                launcher);
        };
    environment.quit = [] {
        QCoreApplication::quit();
    };
    return environment;
}

ZDAutoUpdater::ZDAutoUpdater(Environment environment, QObject* parent)
    : QObject(parent), m_environment(std::move(environment))
{}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs the complete types.
ZDAutoUpdater::~ZDAutoUpdater() = default;

void ZDAutoUpdater::load(const Environment& environment)
{
    {
        const std::lock_guard guard(sharedLock());
        sharedEnvironment() = environment;
    }
    const bool due = UpdateRules::launchCheckDue(
        environment.value(kCheckAtLaunch).toBool(), environment.value(kLastCheckDate).toDouble(),
        environment.value(kCheckAtLaunchInterval).toDouble(), nowSinceReferenceDate());
    // Needs an existing application object: with qApp as context, the pending check is dropped if
    // the application goes first. The shared updater is not made until the timer fires.
    if (due)
        QTimer::singleShot(kLaunchCheckDelayMs, qApp,
                           [] { sharedInstance().performSilentCheck(); });
}

ZDAutoUpdater& ZDAutoUpdater::sharedInstance()
{
    const std::lock_guard guard(sharedLock());
    static ZDAutoUpdater* shared = nullptr;
    if (!shared) {
        // load() must have run before the first call. The environment is copied into the updater
        // here, so a later load() does not change an updater that already exists.
        Q_ASSERT(sharedEnvironment());
        shared = new ZDAutoUpdater(*sharedEnvironment(), qApp);
    }
    return *shared;
}

void ZDAutoUpdater::checkForUpdatesWithSharedInstance()
{
    sharedInstance().checkForUpdates();
}

void ZDAutoUpdater::checkForUpdates()
{
    beginCheck(false);
}

void ZDAutoUpdater::performSilentCheck()
{
    beginCheck(true);
}

void ZDAutoUpdater::beginCheck(bool silent)
{
    {
        const std::lock_guard guard(m_lock);
        // One check at a time: a second request while one runs is dropped.
        if (m_checkInProgress)
            return;
        m_checkInProgress = true;
        m_silentCheck = silent;
    }
    // Called with the lock released: endCheck() takes the same mutex, which is not recursive, and
    // would deadlock if a check ended while it was still held.
    startCheck();
}

quint32 ZDAutoUpdater::versionStringToInt(const QString& version)
{
    return UpdateRules::versionStringToInt(version);
}

bool ZDAutoUpdater::checkInProgress() const
{
    const std::lock_guard guard(m_lock);
    return m_checkInProgress;
}

void ZDAutoUpdater::startCheck()
{
    // Written before the outcome is known and for interactive checks too, so a failed or manual
    // check also postpones the next one at launch.
    m_environment.setValue(kLastCheckDate, nowSinceReferenceDate());
    const QUrl url = UpdateRules::updateTextUrl(m_environment.baseUrl, m_environment.name);
    if (url.isEmpty()) {
        qCInfo(lcUpdater) << "no update server is configured";
        // Posted instead of called, so checkEnded() arrives after the request has returned, as it
        // does when a transfer is made.
        QTimer::singleShot(0, this, &ZDAutoUpdater::endCheck);
        return;
    }
    dropDownload();
    m_download = std::make_unique<HttpsDownload>();
    connect(m_download.get(), &HttpsDownload::finished, this, &ZDAutoUpdater::updateTextReceived);
    connect(m_download.get(), &HttpsDownload::failed, this, [this](const QString& description) {
        // A failure at this stage is logged and ends the check without an alert; fail() is for the
        // steps after the user has accepted.
        qCWarning(lcUpdater).noquote() << Localization::formatted(
            QStringLiteral("ZDAutoUpdater: An error occured: %@"), {description});
        endCheck();
    });
    m_download->start(url, {m_environment.caFile, {}, kMaxUpdateTextBytes});
}

void ZDAutoUpdater::updateTextReceived(const QByteArray& body)
{
    dropDownload();
    // m_silentCheck cannot change under this step, since beginCheck() drops requests while a check
    // runs.
    switch (UpdateRules::decide(body, m_environment.runningVersion, m_silentCheck)) {
    case UpdateRules::Decision::Nothing:
        endCheck();
        return;
    case UpdateRules::Decision::UpToDate:
        m_environment.alerts->inform(
            localizedString(QStringLiteral("The application is up to date.")),
            localizedString(QStringLiteral("You can check again later")),
            localizedString(QStringLiteral("OK")));
        endCheck();
        return;
    case UpdateRules::Decision::Offer:
        break;
    }
    // The dereference relies on decide() answering Offer only for a body that parseUpdateText()
    // can parse.
    const UpdateRules::UpdateText text = *UpdateRules::parseUpdateText(body);
    offer(text.downloadUrl, text.title);
}

void ZDAutoUpdater::offer(const QString& downloadUrl, const QString& title)
{
    const bool accepted = m_environment.alerts->confirm(
        title,
        localizedString(
            QStringLiteral("Click 'Download and Install' to update the current version")),
        localizedString(QStringLiteral("Download and Install")),
        localizedString(QStringLiteral("Later")));
    // The order matters: the rights are examined only after the user accepted, so someone who
    // chose to wait sees no privilege alert. mayInstall() also records which way install() will
    // take.
    if (!accepted || !mayInstall(&m_privilegedInstall)) {
        endCheck();
        return;
    }
    // Strict parsing turns a malformed address into an empty URL, which startDownload() then
    // refuses because it has no https scheme.
    startDownload(QUrl::fromEncoded(downloadUrl.toUtf8(), QUrl::StrictMode));
}

// Replacing needs write access to the program and to its folder. With a writable program in a
// read-only folder, *privileged becomes true; the result is then true if a privileged runner
// exists, otherwise the second alert text is shown and the result is false. When neither is
// writable, the text about the program wins.
bool ZDAutoUpdater::mayInstall(bool* privileged)
{
    const QFileInfo program(m_environment.installedProgramPath);
    const bool programWritable = program.isWritable();
    const bool folderWritable = QFileInfo(program.absolutePath()).isWritable();
    *privileged = !programWritable || !folderWritable;
    if (!*privileged || m_environment.privilegedContext)
        return true;
    m_environment.alerts->inform(
        localizedString(QStringLiteral("You do not have sufficient privileges")),
        localizedString(
            !programWritable
                ? QStringLiteral("You must have the right to remove the current version")
                : QStringLiteral("You must have the right to install the updated version")),
        localizedString(QStringLiteral("Abort")));
    return false;
}

void ZDAutoUpdater::startDownload(const QUrl& url)
{
    // All refusals come before the window and the transfer exist, so a missing key or an unusable
    // address costs no download.
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        fail(tr("The update is not offered over https."));
        return;
    }
    if (m_environment.publicKey.isEmpty()) {
        fail(tr("No key to check the update's signature is configured."));
        return;
    }
    const QString name = UpdateRules::savedFileName(url);
    if (name.isEmpty()) {
        fail(tr("The update's address names no file."));
        return;
    }
    // The folder gets a unique name and is deleted with its contents when m_workFolder is reset,
    // which is how the later steps clean up.
    m_workFolder = std::make_unique<QTemporaryDir>(
        QDir(m_environment.workFolderParent).filePath(QStringLiteral("ZDAutoUpdater-XXXXXX")));
    if (!m_workFolder->isValid()) {
        fail(m_workFolder->errorString());
        return;
    }
    m_downloadUrl = url;
    m_downloadTemporaryFilePath = m_workFolder->filePath(name);
    m_signaturePath = m_workFolder->filePath(name + QStringLiteral(".sig"));

    m_downloadWindow = std::make_unique<QDialog>(m_environment.parentWindow);
    m_ui = std::make_unique<Ui::ZDAutoUpdater>();
    m_ui->setupUi(m_downloadWindow.get());
    m_downloadWindow->setWindowModality(Qt::ApplicationModal);
    connect(m_ui->downloadButton, &QPushButton::clicked, this,
            &ZDAutoUpdater::downloadButtonAction);
    // Closing the window or pressing Escape rejects the dialog and so cancels just like the
    // button.
    connect(m_downloadWindow.get(), &QDialog::rejected, this, &ZDAutoUpdater::downloadButtonAction);

    m_meter = std::make_unique<DownloadProgressMeter>(nowSeconds());
    dropDownload();
    m_download = std::make_unique<HttpsDownload>();
    connect(m_download.get(), &HttpsDownload::responseReceived, this, [this](quint64 size) {
        m_meter->setExpectedSize(size);
        // A range of 0 to 0 makes the bar show plain activity when the length is unknown.
        // Otherwise it counts in thousandsths: a fraction of 0.25 sets the value 250.
        m_ui->downloadProgressIndicator->setRange(0, size ? 1000 : 0);
    });
    connect(m_download.get(), &HttpsDownload::chunkReceived, this, [this](quint64 length) {
        const std::optional<QString> text = m_meter->addChunk(length, nowSeconds());
        if (const std::optional<double> fraction = m_meter->fraction())
            m_ui->downloadProgressIndicator->setValue(int(*fraction * 1000));
        if (text)
            m_ui->downloadInfoField->setText(*text);
    });
    connect(m_download.get(), &HttpsDownload::finished, this, &ZDAutoUpdater::downloadFinished);
    connect(m_download.get(), &HttpsDownload::failed, this, &ZDAutoUpdater::fail);
    m_download->start(url, {m_environment.caFile, m_downloadTemporaryFilePath,
                            PackageSignature::kMaxPackageBytes});
    m_downloadWindow->adjustSize();
    m_downloadWindow->show();
}

void ZDAutoUpdater::downloadButtonAction()
{
    // Without a transfer there is nothing to cancel. While the signature is being fetched
    // m_download is set again, so the button still works then.
    if (!m_download)
        return;
    dropDownload();
    QFile::remove(m_downloadTemporaryFilePath);
    endCheck();
}

void ZDAutoUpdater::downloadFinished()
{
    // The signature is published beside the package; it proves itself, wherever it comes from.
    dropDownload();
    m_download = std::make_unique<HttpsDownload>();
    connect(m_download.get(), &HttpsDownload::finished, this, &ZDAutoUpdater::signatureReceived);
    connect(m_download.get(), &HttpsDownload::failed, this, &ZDAutoUpdater::fail);
    QUrl signatureUrl = m_downloadUrl;
    // The path is taken encoded and set back in tolerant mode, so existing escapes survive:
    // /a%20b.zip becomes /a%20b.zip.sig. A query stays in place behind the new path.
    signatureUrl.setPath(m_downloadUrl.path(QUrl::FullyEncoded) + QStringLiteral(".sig"),
                         QUrl::TolerantMode);
    m_download->start(signatureUrl, {m_environment.caFile, {}, kMaxSignatureBytes});
}

void ZDAutoUpdater::signatureReceived(const QByteArray& signature)
{
    dropDownload();
    // With the window gone the user can no longer cancel; verification and installation follow in
    // this same call.
    closeDownloadWindow();
    // An empty result means accepted. This has to stay ahead of install(), since nothing later in
    // this class checks the package again.
    const QString refused = PackageSignature::verifyFile(m_downloadTemporaryFilePath, signature,
                                                         m_environment.publicKey);
    if (!refused.isEmpty()) {
        qCWarning(lcUpdater).noquote() << "update refused:" << refused;
        fail(refused);
        return;
    }
    // The signature was received in memory, but the privileged helper is given a path to it. A
    // short write counts as a failure.
    QFile signatureFile(m_signaturePath);
    if (!signatureFile.open(QIODevice::WriteOnly) ||
        signatureFile.write(signature) != signature.size()) {
        fail(signatureFile.errorString());
        return;
    }
    // Closing writes out buffered bytes before the helper, a separate process, opens the file.
    signatureFile.close();
    emit autoUpdaterDidFinishDownloading(this);
    install();
}

void ZDAutoUpdater::install()
{
    QString failure;
    if (!m_privilegedInstall) {
        failure = InstallationReplacer::replace(m_downloadTemporaryFilePath,
                                                m_workFolder->filePath(QStringLiteral("unpacked")),
                                                m_environment.installedProgramPath);
    } else {
        const std::unique_ptr<ZDPrivilegedOperationContext> context =
            m_environment.privilegedContext();
        // No context means the rights were not given. The check ends quietly, and endCheck()
        // removes the downloaded package.
        if (!context) {
            endCheck();
            return;
        }
        QString output;
        // The helper gets only the program's file name, not its path, together with the paths of
        // the package and its signature.
        const ZDPrivilegedOperationContext::LaunchResult result = context->launchCommand(
            {QStringLiteral("replace"), QFileInfo(m_environment.installedProgramPath).fileName(),
             m_downloadTemporaryFilePath, m_signaturePath},
            &output);
        // A helper that did not start reports -1 and so lands here as well. Its trimmed output
        // becomes the reason, with a general text when it printed nothing.
        if (result.exitStatus != 0)
            failure =
                output.trimmed().isEmpty() ? tr("The installation failed.") : output.trimmed();
    }
    if (!failure.isEmpty()) {
        qCWarning(lcUpdater).noquote() << "update not installed:" << failure;
        fail(failure);
        return;
    }
    // Removed before the signal, so its receivers can no longer rely on the downloaded files.
    m_workFolder.reset();
    emit autoUpdaterDidFinishInstalling(this);
    m_environment.alerts->inform(
        localizedString(QStringLiteral("The application has been successfully updated.")),
        localizedString(QStringLiteral(
            "The application will now quit. Just relaunch it to use the updated version")),
        localizedString(QStringLiteral("Terminate")));
    // Ends the check before quitting, so checkEnded() is emitted while the application is still
    // running.
    endCheck();
    if (m_environment.quit)
        m_environment.quit();
}

// Common end for failures after the user accepted. Everything is torn down before the alert, while
// the check counts as running until inform() has returned.
void ZDAutoUpdater::fail(const QString& reason)
{
    dropDownload();
    closeDownloadWindow();
    // Nothing unverified or half-installed is kept.
    m_workFolder.reset();
    m_environment.alerts->inform(QStringLiteral("An Error Occured"), reason, QStringLiteral("OK"));
    endCheck();
}

void ZDAutoUpdater::closeDownloadWindow()
{
    if (!m_downloadWindow)
        return;
    // Disconnected first, so that nothing the window still emits comes back as a cancel.
    m_downloadWindow->disconnect(this);
    m_downloadWindow->hide();
    // Possibly inside one of the window's own signals.
    m_downloadWindow.release()->deleteLater();
    // Frees only the structure of widget pointers; the widgets are children of the dialog and go
    // with it.
    m_ui.reset();
}

void ZDAutoUpdater::dropDownload()
{
    if (!m_download)
        return;
    // Possibly inside one of its own signals; what it posted already is not delivered.
    HttpsDownload* download = m_download.release();
    // Removes every connection to this updater, including the lambdas that have it as context.
    // Emptying m_download beforehand lets the caller store the next transfer at once while this
    // one waits for the event loop to delete it.
    download->disconnect(this);
    download->cancel();
    download->deleteLater();
}

// Works from any stage, because each cleanup does nothing when its object is absent. The transfer
// goes before the window, since the progress handlers use m_ui.
void ZDAutoUpdater::endCheck()
{
    dropDownload();
    closeDownloadWindow();
    m_workFolder.reset();
    {
        const std::lock_guard guard(m_lock);
        m_checkInProgress = false;
    }
    // Emitted with the flag cleared and the lock released, so a slot may call checkInProgress() or
    // start a new check right away.
    emit checkEnded();
}
