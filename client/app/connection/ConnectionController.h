#pragma once

#include "ClientServiceDelegate.h"

#include <QObject>

#include <functional>
#include <memory>

class AdminPasswordWindow;
class AlertPresenter;
class BonjourServerDiscovery;
class BonjourServerList;
class ClientMainWindow;
class ClientSession;
class ClientSettings;
class ConnectSheet;
class DashboardController;
class DocumentUploader;
class MainWindowHost;
class RememberedPassword;
class ServerSettingsPanel;
class ServerSetupAssistant;
class SetupAlertPresenter;
class ToolbarController;
class WindowLayout;

// The connection side of the main window: the connect sheet and its fields (kept in the
// settings as typed; the password in the keychain when Connect is pressed), the servers found on
// the network, the login and what a login reply sets up, failure alerts, disconnecting, the
// administrator's server reset and the pushed storage settings. The logged-in service's delegate.
class ConnectionController : public QObject, public ClientServiceDelegate
{
    Q_OBJECT
public:
    struct Collaborators
    {
        MainWindowHost* host = nullptr;
        ClientMainWindow* window = nullptr;
        ClientSettings* settings = nullptr;
        RememberedPassword* password = nullptr;
        DocumentUploader* uploader = nullptr;
        ToolbarController* toolbar = nullptr;
        DashboardController* dashboard = nullptr;
        WindowLayout* layout = nullptr;
        ServerSettingsPanel* serverSettings = nullptr;
        // The setup assistant's window; none: the setup button does nothing.
        ServerSetupAssistant* setupAssistant = nullptr;
        // Stops the network indicator.
        std::function<void()> stopNetworkIndicator;
        // What each received command does to the window.
        std::function<void(const QVariantMap&)> receivedCommand;
    };

    explicit ConnectionController(Collaborators collaborators, QObject* parent = nullptr);
    ~ConnectionController() override;

    ConnectSheet& connectSheet() { return *m_sheet; }
    AdminPasswordWindow& adminPasswordWindow() { return *m_adminPasswordWindow; }
    // Made on first use.
    BonjourServerList& bonjourServerList();

    // Disconnected: opens the connect sheet; connected: disconnects.
    void showConnectSheet();
    // Starts a login, after its guards.
    void connectToServer();
    void cancelConnect();
    void setupServer();
    void showBonjourServerList();
    // Asks for the administrator's password, then asks the server to reset.
    void resetServerSetup();
    void showServerSettings();
    // The disconnected state: no service, no document, connect items, nothing of the rights.
    void cleanUpInterface();

    void serviceDidConnectToServer(ClientService& service, const QVariantMap& info) override;
    void serviceFailLoginToServer(ClientService& service, const QString& error) override;
    void serviceConnectionClosed(ClientService& service) override;
    void serviceDidResetServer(ClientService& service, const QString& error) override;
    void serviceReceivedCommand(ClientService& service, const QVariantMap& command) override;
    void serviceUpdateFtpSettings(ClientService& service) override;

private:
    void showFieldsFromSettings();
    // Replaces the stored password with the field's when it was edited since the last time.
    void rememberEditedPassword();
    void takeOverResolvedAddress(const QString& host, quint16 port);
    void loginFailed();
    void alert(const QString& title, const QString& text);
    ClientSession& session();

    Collaborators m_with;
    std::unique_ptr<ConnectSheet> m_sheet;
    std::unique_ptr<AdminPasswordWindow> m_adminPasswordWindow;
    std::unique_ptr<BonjourServerDiscovery> m_discovery;
    std::unique_ptr<BonjourServerList> m_bonjourServerList;
    std::unique_ptr<SetupAlertPresenter> m_setupAlerts;
    // The password of the running login, for the reset's check (the service forgets it).
    QString m_loginPassword;
    bool m_passwordEdited = false;
};
