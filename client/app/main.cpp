// ZeltoClient: a member's window onto the shared task list.

#include "BlackStyle.h"
#include "ClientComposition.h"
#include "ClientSettings.h"
#include "CrashReporter.h"
#include "CrashReportStartup.h"
#include "DocumentUploader.h"
#include "FreedesktopNotifier.h"
#include "LaunchCheck.h"
#include "Localization.h"
#include "MessageBoxAlertPresenter.h"
#include "SecretServiceKeychain.h"
#include "ZDAutoUpdater.h"
#include "ZeltoClientAppDelegate.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>

using Localization::localizedString;

int main(int argc, char* argv[])
{
    // The client's own dark look, for every window.
    QApplication::setStyle(new BlackStyle);
    QApplication application(argc, argv);
    // These names have to be set before the crash report folder is looked up below, because Qt
    // builds the AppDataLocation path from them.
    QCoreApplication::setOrganizationName(QStringLiteral("Zelto"));
    QCoreApplication::setApplicationName(QStringLiteral("ZeltoClient"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZELTO_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("zelto-client"));

    MessageBoxAlertPresenter alerts;
    // This check comes before the command line is parsed, so a refused launch shows the alert even
    // with --help. It ends with exit code 0.
    if (!LaunchCheck::mayRun(QCoreApplication::applicationFilePath())) {
        alerts.inform(localizedString(QStringLiteral("Launch subject")),
                      localizedString(QStringLiteral("Launch message")),
                      localizedString(QStringLiteral("OK")));
        return 0;
    }

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    // process() itself exits the program for --help, --version and unknown options, so none of the
    // objects below are created then.
    parser.process(application);

    // Declared before the objects that use it: locals are destroyed in reverse order, so the
    // settings outlive the composition, the updater's callbacks and the delegate.
    ClientSettings settings;
    const QString reports = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                                .filePath(QStringLiteral("CrashReports"));
    // Not used again by name, but holding the result keeps it alive until main returns.
    const auto crashReporter = CrashReportStartup::start(
        reports, QUrl(settings.stringValue(QStringLiteral("crashReportEndpoint"))));

    SecretServiceKeychain keychain(QStringLiteral("ZeltoClient"));
    ClientComposition composition(settings, DocumentUploader::sharedInstance());
    FreedesktopNotifier notifier(QStringLiteral("Zelto"));
    // The environment holds plain pointers to the locals above and owns none of them.
    ZeltoClientAppDelegate::Environment environment;
    environment.settings = &settings;
    environment.uploader = &DocumentUploader::sharedInstance();
    environment.alerts = &alerts;
    environment.keychain = &keychain;
    environment.areas = &composition;
    environment.notifier = &notifier;
    environment.openUrl = [](const QUrl& url) {
        QDesktopServices::openUrl(url);
    };
    // Both callbacks capture the settings by reference, so they are valid only while main runs.
    environment.updater = ZDAutoUpdater::Environment::standard(
        &alerts, [&settings](const QString& key) { return settings.value(key); },
        [&settings](const QString& key, const QVariant& value) { settings.setValue(key, value); });
    ZDAutoUpdater::load(environment.updater);
    ZeltoClientAppDelegate delegate(environment);
    // Called directly, so the delegate's start-up work begins before the event loop runs.
    delegate.applicationDidFinishLaunching();
    return application.exec();
}
