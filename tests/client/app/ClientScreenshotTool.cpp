// Draws ZeltoClient's window logged in to a real server on this machine, and saves it as a
// PNG: the picture in docs/. Run it on a real display or under Xvfb
// (docs/make-screenshot.sh).

#include "AlertPresenter.h"
#include "BlackStyle.h"
#include "ClientMainWindow.h"
#include "ClientSession.h"
#include "ClientSettings.h"
#include "ConnectionController.h"
#include "ConnectSheet.h"
#include "DocumentServer.h"
#include "DocumentUploader.h"
#include "MemoryKeychain.h"
#include "PlaceholderAreaFactory.h"
#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "ServerSettings.h"
#include "ui_ConnectSheet.h"
#include "User.h"
#include "UserManager.h"
#include "ZeltoClientAppDelegate.h"
#include "ZeltoDocument.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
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
    void inform(const QString& title, const QString& text, const QString&) override
    {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
    }
};

void addAccount(UserManager& accounts, const QString& name, const QString& email, bool admin)
{
    User user;
    user.setName(name);
    user.setEmail(email);
    user.setPassword(QStringLiteral("secret"));
    if (admin)
        user.attributes().insert(kUserAttributesIsAdmin, true);
    accounts.addUser(user.toDictionnaryWithPassword(true));
}

// A small team's list: three categories, a few tasks each, some done.
void writeDocument(const QString& path, UserManager& accounts)
{
    ZeltoDocument document;
    for (const auto& account : accounts.allUsers()) {
        auto member = std::make_unique<ZeltoUser>(ZeltoDocument::generateNewObjectID());
        member->setName(account->name());
        member->setEmail(account->email());
        document.addUser(std::move(member));
    }
    int n = 0;
    for (const char* title : {"Garden", "House", "Office"}) {
        ZeltoCategory* category = document.addCategory(
            std::make_unique<ZeltoCategory>(ZeltoDocument::generateNewObjectID()));
        category->setTitle(QString::fromLatin1(title));
        for (int i = 0; i < 4; ++i, ++n) {
            auto task = std::make_unique<ZeltoTask>(ZeltoDocument::generateNewObjectID());
            task->setTitle(QStringLiteral("Task %1").arg(n + 1));
            task->setDone(n % 3 == 0);
            ZeltoTask* added = document.addTask(std::move(task));
            document.addTaskToCategory(added, category);
            document.assignTaskToUser(added, document.users()[size_t(n) % 2].get());
        }
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(PropertyListCoder::serializeToXMLData(document.toDictionnary()).value());
}

} // namespace

int main(int argc, char* argv[])
{
    // The look ZeltoClient's own start-up gives every window.
    QApplication::setStyle(new BlackStyle);
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ZeltoClient"));
    QCoreApplication::setApplicationVersion(QStringLiteral("5.1"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [SHEET.png]\n", argv[0]);
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    // Also the connect sheet as it opens at a later launch, before the login.
    const QString sheetOutput = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QTemporaryDir dir;
    ServerSettings serverSettings(dir.filePath(QStringLiteral("server.ini")));
    UserManager accounts(dir.filePath(QStringLiteral("users.xml")),
                         dir.filePath(QStringLiteral("none")), PasswordHasher::Limits::minimum());
    addAccount(accounts, QStringLiteral("Ann"), QStringLiteral("ann@example.com"), true);
    addAccount(accounts, QStringLiteral("Bob"), QStringLiteral("bob@example.com"), false);
    const QString documentPath = dir.filePath(QStringLiteral("document.xml"));
    writeDocument(documentPath, accounts);
    DocumentUploader serverUploader{HostedStorageAccount{}};
    DocumentServerSetup setup;
    setup.settings = &serverSettings;
    setup.accounts = &accounts;
    setup.uploader = &serverUploader;
    setup.documentFilePath = documentPath;
    setup.listenAddress = QHostAddress::LocalHost;
    serverSettings.setServerPort(0);
    DocumentServer server(setup);

    ClientSettings settings(dir.filePath(QStringLiteral("client.ini")));
    settings.setValue(QStringLiteral("noFirstLaunch"), true);
    settings.setValue(QStringLiteral("serverIPAddress"), QStringLiteral("127.0.0.1"));
    settings.setValue(QStringLiteral("serverIPPort"), QString::number(server.port()));
    settings.setValue(QStringLiteral("userEmail"), QStringLiteral("ann@example.com"));
    DocumentUploader uploader{HostedStorageAccount{}};
    NoAlerts alerts;
    MemoryKeychain keychain;
    PlaceholderAreaFactory areas;
    ZeltoClientAppDelegate::Environment environment;
    environment.settings = &settings;
    environment.uploader = &uploader;
    environment.alerts = &alerts;
    environment.keychain = &keychain;
    environment.areas = &areas;
    ZeltoClientAppDelegate delegate(environment);
    delegate.window().resize(1180, 640);
    delegate.applicationDidFinishLaunching();
    delegate.connection().connectSheet().ui().passwordField->setText(QStringLiteral("secret"));
    if (!sheetOutput.isEmpty()) {
        QDeadlineTimer shown(3000);
        while (!shown.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        delegate.connection().connectSheet().grab().save(sheetOutput);
    }
    delegate.connection().connectToServer();

    int status = 1;
    QDeadlineTimer deadline(10000);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &application, [&] {
        if (delegate.session().document()) {
            poll.stop();
            delegate.setDashboardCounts(8, 4);
            delegate.setOverallProgress(4.0 / 12.0);
            // Let the window settle before drawing it.
            QTimer::singleShot(500, &application, [&] {
                status = delegate.window().grab().save(output) ? 0 : 1;
                application.exit(status);
            });
        } else if (deadline.hasExpired()) {
            std::fprintf(stderr, "no login\n");
            application.exit(1);
        }
    });
    poll.start(20);
    application.exec();
    return status;
}
