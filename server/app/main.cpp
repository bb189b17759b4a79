// ZeltoServer: the shared task list's server, as a window program.

#include "CrashReporter.h"
#include "CrashReportStartup.h"
#include "DialogFileChooser.h"
#include "DocumentServer.h"
#include "DocumentUploader.h"
#include "Ipv4AddressChoice.h"
#include "LaunchCheck.h"
#include "Localization.h"
#include "MessageBoxAlertPresenter.h"
#include "ServerSettings.h"
#include "UserManager.h"
#include "ZeltoServerAppDelegate.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDesktopServices>
#include <QDir>

using Localization::localizedString;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zelto"));
    QCoreApplication::setApplicationName(QStringLiteral("ZeltoServer"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZELTO_VERSION));

    MessageBoxAlertPresenter alerts;
    if (!LaunchCheck::mayRun(QCoreApplication::applicationFilePath())) {
        alerts.inform(localizedString(QStringLiteral("Launch subject")),
                      localizedString(QStringLiteral("Launch message")),
                      localizedString(QStringLiteral("OK")));
        return 0;
    }

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption start(QStringLiteral("start"),
                                   QStringLiteral("Start the server at once."));
    parser.addOption(start);
    parser.process(application);

    // First thing, so that a crash anywhere after leaves a report; waiting ones go to the
    // collector the settings name (none by default: they are kept).
    const QString reports =
        QDir(UserManager::applicationDataPath()).filePath(QStringLiteral("CrashReports"));
    const auto crashReporter =
        CrashReportStartup::start(reports, QUrl(ServerSettings::sharedInstance()
                                                    .value(QStringLiteral("crashReportEndpoint"))
                                                    .toString()));

    ZeltoServerAppDelegate::Environment environment;
    environment.settings = &ServerSettings::sharedInstance();
    environment.uploader = &DocumentUploader::sharedInstance();
    environment.alerts = &alerts;
    environment.serverSetup = [] {
        return DocumentServerSetup::standard();
    };
    environment.ipv4Text = Ipv4AddressChoice::hostAddressText;
    environment.openUrl = [](const QUrl& url) {
        QDesktopServices::openUrl(url);
    };
    ZeltoServerAppDelegate delegate(environment);
    delegate.applicationDidFinishLaunching(parser.isSet(start));
    return application.exec();
}
