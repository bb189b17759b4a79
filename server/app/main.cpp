// ZeltoServer: the shared task list's server, as a window program.

#include "CrashReporter.h"
#include "CrashReportStartup.h"
#include "DialogFileChooser.h"
#include "LaunchCheck.h"
#include "Localization.h"
#include "MessageBoxAlertPresenter.h"
#include "ReadableFieldFrames.h"
#include "ServerMainWindow.h"
#include "ServerProgram.h"
#include "ServerSettings.h"
#include "StopSignals.h"
#include "UserManager.h"
#include "ZDAutoUpdater.h"
#include "ZeltoServerAppDelegate.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <csignal>

using Localization::localizedString;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The desktop's own look, with fields whose frames show on the window.
    QApplication::setStyle(new ReadableFieldFrames);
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

    // A file size limit makes a write fail, which the saves report and retry, rather than end
    // the program.
    std::signal(SIGXFSZ, SIG_IGN);

    // First thing, so that a crash anywhere after leaves a report; waiting ones go to the
    // collector the settings name (none by default: they are kept).
    const QString reports =
        QDir(UserManager::applicationDataPath()).filePath(QStringLiteral("CrashReports"));
    const auto crashReporter =
        CrashReportStartup::start(reports, QUrl(ServerSettings::sharedInstance()
                                                    .value(QStringLiteral("crashReportEndpoint"))
                                                    .toString()));

    DialogFileChooser files;
    const ZeltoServerAppDelegate::Environment environment =
        ServerProgram::environment(alerts, files);
    // The silent check at launch, when the settings ask for it.
    ZDAutoUpdater::load(environment.updater);
    ZeltoServerAppDelegate delegate(environment);
    // A stop from outside runs the program's own: saved, closed, exit status 0.
    StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &application,
                     [&delegate](int signalNumber) {
                         qInfo("ZeltoServer: stopping on signal %d", signalNumber);
                         delegate.window().setCloseAllowed(true);
                         QCoreApplication::exit(0);
                     });
    delegate.applicationDidFinishLaunching(parser.isSet(start));
    return application.exec();
}
