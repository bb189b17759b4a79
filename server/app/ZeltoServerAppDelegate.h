#pragma once

#include "DocumentServer.h"
#include "ZDAutoUpdater.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class AlertPresenter;
class DocumentUploader;
class FileChooser;
class HelpPageMenu;
class UserManager;
class LoginItemsController;
class ServerMainWindow;
class ServerSettings;
class WindowLogReceiver;

// The program's controller: the launch sequence, the main window, starting and stopping the
// document server, the reset and quit confirmations, the log and the help links.
class ZeltoServerAppDelegate : public QObject
{
    Q_OBJECT
public:
    // What the delegate works with; the program gives the real ones, tests their own.
    struct Environment
    {
        ServerSettings* settings = nullptr;
        DocumentUploader* uploader = nullptr;
        AlertPresenter* alerts = nullptr;
        // The setup of each document server started.
        std::function<DocumentServerSetup()> serverSetup;
        // The text of the address field.
        std::function<QString()> ipv4Text;
        std::function<void(const QUrl&)> openUrl;
        // The program that launch at login starts.
        QString programPath;
        // What export and import work on: the store and the two data files.
        UserManager* accounts = nullptr;
        QString documentPath;
        QString usersPath;
        FileChooser* files = nullptr;
        // What the check-for-update command's own updater works with.
        ZDAutoUpdater::Environment updater;
    };

    explicit ZeltoServerAppDelegate(Environment environment, QObject* parent = nullptr);
    ~ZeltoServerAppDelegate() override;

    // The launch sequence; `startServer` starts the server whatever "startAfterLaunch" says
    // (a program started without a screen, where nobody can press the button).
    void applicationDidFinishLaunching(bool startServer = false);

    void startServer();
    void stopServer();
    void toggleServerStatus();
    // The port field: stop, then start (a stopped server is thereby started).
    void changeServerPort();
    // Asks, then resets the running server.
    void resetServer();
    // Asks when "enableQuitConfirmation" is on; true when the program quits.
    bool quit();
    // The program's own stop, on any way out (quit, SIGTERM, SIGINT): what is held is saved,
    // the connections close, and queued mail gets at most kMailGraceMs.
    void shutDown();
    static constexpr int kMailGraceMs = 10000;
    void about();
    // Makes the delegate's own updater on first use and starts its interactive check.
    void checkForUpdate();
    ZDAutoUpdater* autoUpdater() { return m_autoUpdater.get(); }
    // The server's data into one file, and back (stopping a running server around it).
    void exportDocumentToFile();
    void importDocumentFromFile();

    ServerMainWindow& window() { return *m_window; }
    DocumentServer* documentServer() { return m_documentServer.get(); }

    // The settings that hold the five help addresses, empty by default.
    static const QStringList& helpPageKeys();

private:
    void tellOfMisplacedDataFolder();
    // The port field's port; a text that is no port is refused and replaced.
    std::optional<int> editedPort();
    void portEntered(bool returnPressed);
    void storeEditedPort();
    void showRunning(bool running);

    Environment m_environment;
    std::unique_ptr<ServerMainWindow> m_window;
    std::unique_ptr<WindowLogReceiver> m_logReceiver;
    std::unique_ptr<LoginItemsController> m_loginItems;
    std::unique_ptr<DocumentServer> m_documentServer;
    std::unique_ptr<ZDAutoUpdater> m_autoUpdater;
    std::unique_ptr<HelpPageMenu> m_helpMenu;
};
