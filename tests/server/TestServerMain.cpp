// A headless document server in a process of its own, for tests that must kill it:
//
//     zelto_test_server DATA_FOLDER
//
// It keeps users.xml, document.xml and settings.ini in DATA_FOLDER, listens on 127.0.0.1 on a
// port the system chooses, and prints that port on stdout as one line once it listens. It is
// not advertised; the log goes to stderr.

#include "DocumentServer.h"
#include "DocumentUploader.h"
#include "ServerSettings.h"
#include "UserManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: zelto_test_server DATA_FOLDER\n");
        return 2;
    }
    const QDir folder(arguments[1]);

    ServerSettings settings(folder.filePath(QStringLiteral("settings.ini")));
    settings.setServerPort(0);
    // Tests only: the cheapest password checks.
    UserManager accounts(folder.filePath(QStringLiteral("users.xml")),
                         folder.filePath(QStringLiteral("none.storedata")),
                         PasswordHasher::Limits::minimum());
    DocumentUploader uploader{HostedStorageAccount{}};

    DocumentServerSetup setup;
    setup.settings = &settings;
    setup.accounts = &accounts;
    setup.uploader = &uploader;
    setup.documentFilePath = folder.filePath(QStringLiteral("document.xml"));
    setup.listenAddress = QHostAddress::LocalHost;
    setup.verifyDocumentCoding = true;
    setup.budget = ConnectionBudget::fromSettings(
        QSettings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
    DocumentServer server(setup);
    if (!server.isListening()) {
        std::fprintf(stderr, "zelto_test_server: could not listen\n");
        return 1;
    }
    // Flushed at once: the parent reads the port before anything else happens.
    std::printf("%u\n", unsigned(server.port()));
    std::fflush(stdout);
    return app.exec();
}
