// ZeltoServer: the shared task list's server, as a window program.

#include "DocumentServer.h"
#include "DocumentUploader.h"
#include "LaunchCheck.h"
#include "Localization.h"
#include "MessageBoxAlertPresenter.h"
#include "ServerSettings.h"
#include "ZeltoServerAppDelegate.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDesktopServices>
#include <QHostAddress>
#include <QNetworkInterface>

using Localization::localizedString;

namespace {

QString ipv4Text()
{
    QString text = localizedString(QStringLiteral("No ipV4 address available"));
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        const QString candidate = address.toString();
        if (candidate.startsWith(QLatin1String("127")))
            continue;
        if (candidate.split(QLatin1Char('.')).size() == 4) {
            text = candidate;
            if (candidate.startsWith(QLatin1String("192")))
                break;
        }
    }
    return text;
}

} // namespace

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

    ZeltoServerAppDelegate::Environment environment;
    environment.settings = &ServerSettings::sharedInstance();
    environment.uploader = &DocumentUploader::sharedInstance();
    environment.alerts = &alerts;
    environment.serverSetup = [] {
        return DocumentServerSetup::standard();
    };
    environment.ipv4Text = ipv4Text;
    environment.openUrl = [](const QUrl& url) {
        QDesktopServices::openUrl(url);
    };
    ZeltoServerAppDelegate delegate(environment);
    delegate.applicationDidFinishLaunching(parser.isSet(start));
    return application.exec();
}
