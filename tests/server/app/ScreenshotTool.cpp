// Draws the server window with a running server and a few log lines, and saves it as a PNG:
// the picture in docs/. Run it on a real display or under Xvfb (docs/make-screenshot.sh).

#include "AlertPresenter.h"
#include "DocumentUploader.h"
#include "ReadableFieldFrames.h"
#include "ServerLog.h"
#include "ServerMainWindow.h"
#include "ServerSettings.h"
#include "UserManager.h"
#include "ZeltoServerAppDelegate.h"

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

class NoAlerts : public AlertPresenter
{
public:
    bool confirm(const QString&, const QString&, const QString&, const QString&) override
    {
        return false;
    }
    void inform(const QString&, const QString&, const QString&) override {}
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The look ZeltoServer's start-up gives its windows.
    QApplication::setStyle(new ReadableFieldFrames);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    ServerSettings settings(dir.filePath(QStringLiteral("settings.ini")));
    settings.setServerPort(6000);
    UserManager accounts(dir.filePath(QStringLiteral("users.xml")),
                         dir.filePath(QStringLiteral("none")), PasswordHasher::Limits::minimum());
    DocumentUploader uploader{HostedStorageAccount{}};
    NoAlerts alerts;

    ZeltoServerAppDelegate::Environment environment;
    environment.settings = &settings;
    environment.uploader = &uploader;
    environment.alerts = &alerts;
    environment.serverSetup = [&] {
        DocumentServerSetup setup;
        setup.settings = &settings;
        setup.accounts = &accounts;
        setup.uploader = &uploader;
        setup.documentFilePath = dir.filePath(QStringLiteral("document.xml"));
        setup.listenAddress = QHostAddress::LocalHost;
        return setup;
    };
    environment.ipv4Text = [] {
        return QStringLiteral("192.168.1.20");
    };
    // The launch-at-login box shows as in the program; its entry would go to the folder here.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    environment.programPath = QCoreApplication::applicationFilePath();
    ZeltoServerAppDelegate delegate(environment);
    delegate.applicationDidFinishLaunching(true);
    ServerLog::printLog(QStringLiteral("User Ann has logged in\n"));
    ServerLog::printLog(QStringLiteral("User Bob has logged in\n"));
    ServerLog::printLog(QStringLiteral("User Bob has logged out\n"));

    int status = 1;
    QTimer::singleShot(800, &application, [&] {
        status = delegate.window().grab().save(output) ? 0 : 1;
        application.exit(status);
    });
    application.exec();
    return status;
}
