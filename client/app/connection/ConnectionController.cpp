/*
 * Moves the main window between disconnected and connected. connectToServer() hands a new
 * ClientService to the session with this object as its delegate; the service's callbacks then fill
 * the window from the login reply or undo the attempt. The session's service marks a connection
 * that exists or is being made, and its document marks an accepted login, so both have to change
 * in step with the window. Address, port and e-mail are taken from the settings at login and
 * setup, while the password comes from the sheet.
 */
#include "ConnectionController.h"

#include "AccountCreationService.h"
#include "AdminPasswordWindow.h"
#include "AlertPresenter.h"
#include "BonjourServerDiscovery.h"
#include "BonjourServerList.h"
#include "CalendarArea.h"
#include "ClientAppLogging.h"
#include "ClientMainWindow.h"
#include "ClientService.h"
#include "ClientSession.h"
#include "ClientSettings.h"
#include "ConnectRules.h"
#include "ConnectSheet.h"
#include "DashboardController.h"
#include "DocumentUploader.h"
#include "Localization.h"
#include "MainWindowHost.h"
#include "ProtocolConstants.h"
#include "RememberedPassword.h"
#include "ServerSettingsPanel.h"
#include "ServerSetupAssistant.h"
#include "SetupAlertPresenter.h"
#include "SidebarArea.h"
#include "TaskCommands.h"
#include "TaskListArea.h"
#include "ToolbarController.h"
#include "ui_ConnectSheet.h"
#include "User.h"
#include "WindowLayout.h"
#include "ZeltoDocument.h"

#include <QPushButton>

using Localization::localizedFormat;
using Localization::localizedString;

namespace {

// The settings entries through which typing, a resolved address, the login and the server setup
// share their values.
const QString kAddressKey = QStringLiteral("serverIPAddress");
const QString kPortKey = QStringLiteral("serverIPPort");
const QString kEmailKey = QStringLiteral("userEmail");

// The setup connection's alerts through the window's presenter.
class SetupAlerts : public SetupAlertPresenter
{
public:
    // Keeps a reference, so the presenter must outlive this object.
    explicit SetupAlerts(AlertPresenter& alerts) : m_alerts(alerts) {}
    void showAlert(const QString& title, const QString& informativeText) override
    {
        // Title and text are shown as they come; the button's label is the one text localized
        // here.
        m_alerts.inform(title, informativeText, localizedString(QStringLiteral("OK")));
    }

private:
    AlertPresenter& m_alerts;
};

} // namespace

ConnectionController::ConnectionController(Collaborators collaborators, QObject* parent)
    : QObject(parent), m_with(std::move(collaborators)),
      m_sheet(std::make_unique<ConnectSheet>(m_with.window))
{
    Ui::ConnectSheet& ui = m_sheet->ui();
    showFieldsFromSettings();
    // Every edit is kept at once, so the settings always hold what the fields show.
    connect(ui.serverAdressField, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_with.settings->setValue(kAddressKey, text); });
    // textEdited fires for the user's typing but not for setText(), so showing stored values
    // neither writes them back nor marks the password as edited.
    connect(ui.serverPortField, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_with.settings->setValue(kPortKey, text); });
    connect(ui.emailField, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_with.settings->setValue(kEmailKey, text); });
    // The password goes to the keychain only when Connect is pressed: a keyring that asks
    // for its own password then opens after a deliberate act, never in the middle of typing.
    connect(ui.passwordField, &QLineEdit::textEdited, this, [this] { m_passwordEdited = true; });
    connect(m_with.password, &RememberedPassword::loaded, this, [this](const QString& password) {
        // A password typed meanwhile wins.
        if (m_sheet->password().isEmpty())
            m_sheet->ui().passwordField->setText(password);
    });
    connect(ui.connectButton, &QPushButton::clicked, this, &ConnectionController::connectToServer);
    connect(ui.cancelButton, &QPushButton::clicked, this, &ConnectionController::cancelConnect);
    connect(ui.setupServerConnectButton, &QPushButton::clicked, this,
            &ConnectionController::setupServer);
    if (m_with.setupAssistant)
        m_with.setupAssistant->setConnectSheetOpener([this] { showConnectSheet(); });
    connect(ui.selectServerButton, &QPushButton::clicked, this,
            &ConnectionController::showBonjourServerList);

    m_adminPasswordWindow = std::make_unique<AdminPasswordWindow>(
        [this](const QString& typed) {
            // An empty m_loginPassword matches nothing, so once the login's password is cleared
            // even an empty field is refused.
            return !m_loginPassword.isEmpty() && typed == m_loginPassword;
        },
        m_with.window);
    connect(m_adminPasswordWindow.get(), &QDialog::accepted, this, [this] {
        // Looked up again on acceptance, since the connection may have closed while the window was
        // open.
        if (ClientService* service = session().clientService())
            service->resetServer();
    });
}

ConnectionController::~ConnectionController()
{
    // Detaches this object from a service the session still holds, which could otherwise call a
    // delegate that no longer exists.
    if (ClientService* service = session().clientService())
        service->setDelegate(nullptr);
}

ClientSession& ConnectionController::session()
{
    return m_with.host->session();
}

// Leaves out the password, which is not kept in the settings.
void ConnectionController::showFieldsFromSettings()
{
    Ui::ConnectSheet& ui = m_sheet->ui();
    ui.serverAdressField->setText(m_with.settings->stringValue(kAddressKey));
    ui.serverPortField->setText(m_with.settings->stringValue(kPortKey));
    ui.emailField->setText(m_with.settings->stringValue(kEmailKey));
}

// Localizes both texts itself, so callers pass the unlocalized keys.
void ConnectionController::alert(const QString& title, const QString& text)
{
    m_with.host->alerts().inform(localizedString(title), localizedString(text),
                                 localizedString(QStringLiteral("OK")));
}

void ConnectionController::showConnectSheet()
{
    // The service is in the session from the moment a login starts, so this branch also breaks off
    // a login still under way.
    if (session().clientService()) {
        // Editing ends first, while the service and the document are still there.
        m_with.host->commands().endTaskEditing();
        m_with.dashboard->setOverallProgress(0);
        session().clientService()->stop();
        cleanUpInterface();
        return;
    }
    m_sheet->applyFieldRules();
    m_sheet->open();
}

// Touches the sheet alone: a service already started keeps running.
void ConnectionController::cancelConnect()
{
    m_sheet->close();
}

void ConnectionController::connectToServer()
{
    // One service at a time: a second click while a login runs starts nothing.
    if (session().clientService())
        return;
    // Comes before the login's own checks, so an edited password is remembered even when no login
    // follows.
    rememberEditedPassword();
    const QString address = m_with.settings->stringValue(kAddressKey);
    const QString port = m_with.settings->stringValue(kPortKey);
    const QString email = m_with.settings->stringValue(kEmailKey);
    const QString password = m_sheet->password();
    // An e-mail without a password, given an address and a port, leads to the alert; with both
    // credentials empty the method ends silently.
    switch (ConnectRules::loginStart(address, port, email, password)) {
    case ConnectRules::LoginStart::Nothing:
        return;
    case ConnectRules::LoginStart::CredentialAlert:
        alert(QStringLiteral("Login error"),
              QStringLiteral("You should enter a username and a password in order to log on the "
                             "server."));
        return;
    case ConnectRules::LoginStart::Start:
        break;
    }
    // Begins past the checks, because the early returns above have no step that would stop it.
    m_with.host->startNetworkIndicator();
    auto service =
        std::make_unique<ClientService>(address, ConnectRules::portOf(port), *m_with.uploader);
    service->setEmail(m_sheet->email());
    service->setPassword(password);
    m_loginPassword = password;
    service->setDelegate(this);
    // Taken before the move, which leaves the unique_ptr null; the session owns the service from
    // then on.
    ClientService* started = service.get();
    session().setClientService(std::move(service));
    m_with.dashboard->setConnectionState(
        localizedFormat(QStringLiteral("Connecting to %@..."), {address}));
    // Started last, so that a callback finds the delegate, the session's service and the status
    // text in place.
    started->start();
}

void ConnectionController::rememberEditedPassword()
{
    if (!m_passwordEdited)
        return;
    // Cleared so that another Connect without a new edit stores nothing. A field the user has
    // emptied is passed on as well, as an empty text.
    m_passwordEdited = false;
    m_with.password->remember(m_sheet->password());
}

void ConnectionController::serviceDidConnectToServer(ClientService& service,
                                                     const QVariantMap& info)
{
    // The service must already have its user when it reports the connection, as the rights, the
    // account list and the status text are taken from it.
    const User& account = *service.user();
    m_sheet->close();
    m_with.layout->setListView(m_with.host->taskList());
    m_with.layout->showSegmentImages(false);
    m_with.stopNetworkIndicator();
    m_with.toolbar->setConnected(true);
    m_with.toolbar->applyRights(&account);

    std::unique_ptr<ZeltoDocument> document =
        ZeltoDocument::initFromDictionnary(info.value(QStringLiteral("document")).toMap());
    // A reply without a usable document gets an empty one, because serviceConnectionClosed() takes
    // a null document for a login that was never accepted. It is set before the sidebar is
    // refreshed and its categories are counted below.
    session().setDocument(document ? std::move(document) : std::make_unique<ZeltoDocument>());
    m_with.host->sidebar().refreshOutlineViewItem();

    m_with.uploader->setInfo(info.value(QStringLiteral("ftpInfo")).toMap());
    // Follows setInfo(), so that the uploader already holds the new storage data when the change
    // is announced.
    m_with.host->commands().storageSettingsChanged();
    if (info.contains(QStringLiteral("smtpInfo")))
        m_with.serverSettings->setSmtpSettingsInfo(info.value(QStringLiteral("smtpInfo")).toMap());
    // The account list is read for administrators alone and leaves out other administrators. The
    // map is keyed and sorted by e-mail; of two entries with the same e-mail the later one stays.
    if (account.isAdmin()) {
        QMap<QString, User> accounts;
        for (const QVariant& entry : info.value(QStringLiteral("users")).toList()) {
            const User user = User::initFromDictionnary(entry.toMap());
            if (!user.isAdmin())
                accounts.insert(user.email(), user);
        }
        m_with.serverSettings->setUserManagerList(accounts);
    }
    // The row is counted from the document just set: three categories select row 5, none selects
    // row 2.
    m_with.host->sidebar().selectRow(int(session().document()->categories().size()) + 2);
    m_with.host->updateCommentStatus();
    // An account without a name is shown by its e-mail.
    m_with.dashboard->setConnectionState(
        localizedFormat(QStringLiteral("Connected as %@"),
                        {account.name().isEmpty() ? account.email() : account.name()}));
}

void ConnectionController::serviceFailLoginToServer(ClientService&, const QString& error)
{
    // The reason goes to the log; the user gets the general text of loginFailed().
    qCInfo(lcClientApp) << "Login failed:" << error;
    loginFailed();
}

void ConnectionController::loginFailed()
{
    m_with.stopNetworkIndicator();
    m_loginPassword.clear();
    // Without this, connectToServer() would return at its first check and no further attempt could
    // start. The sheet is left as it is, so its fields can be corrected for the next try.
    session().setClientService(nullptr);
    m_with.dashboard->setConnectionState(localizedString(QStringLiteral("Not connected")));
    alert(QStringLiteral("Can't connect to server"),
          QStringLiteral("Zelto couldn't connect to the server. Check the server IP address and "
                         "port."));
}

void ConnectionController::serviceConnectionClosed(ClientService&)
{
    // Closed before the login was accepted (a refused login or version): a failed login,
    // told once; the service's own report of it then no longer comes.
    if (!session().document()) {
        loginFailed();
        return;
    }
    // With a document the login had been accepted, so this is the end of a working connection and
    // no failure alert is shown.
    cleanUpInterface();
}

// Shared by a disconnect from the menu, a connection closed from outside and a successful server
// reset, so it has to work from whatever state the panes are in.
void ConnectionController::cleanUpInterface()
{
    // From here on the reset window's check refuses every input.
    m_loginPassword.clear();
    session().setClientService(nullptr);
    m_with.toolbar->applyRights(nullptr);
    m_with.toolbar->setConnected(false);
    // The panes drop their rows before the document they point into goes.
    m_with.host->taskList().setTaskList({});
    m_with.host->calendar().setTasks({});
    m_with.host->setTaskSelectionIndexSet({});
    session().setDocument(nullptr);
    m_with.layout->setInspectorView(nullptr);
    m_with.serverSettings->close();
    // Refreshed after the document has gone, so that the sidebar is built from the session's
    // disconnected state.
    m_with.host->sidebar().refreshOutlineViewItem();
    m_with.dashboard->setUnreadCount(0);
    m_with.dashboard->setCounts(0, 0);
    m_with.dashboard->hideStatusField();
    m_with.dashboard->setConnectionState(localizedString(QStringLiteral("Not connected")));
}

void ConnectionController::resetServerSetup()
{
    const User* account = session().user();
    // Without an account, or with one that is no administrator, nothing is asked.
    if (!account || !account->isAdmin())
        return;
    // The request itself goes out from the accepted handler set up in the constructor, after the
    // password has been checked.
    m_adminPasswordWindow->ask();
}

void ConnectionController::serviceDidResetServer(ClientService&, const QString& error)
{
    // Success also arrives as an error text, the constant compared here; any other text is
    // localized and becomes the body of the failure alert.
    if (error == kZDProtocolNoError) {
        alert(QStringLiteral("Server reset"),
              QStringLiteral("The server has been successfully reset. You will be disconnected. "
                             "Just connect again wihtout any email and password to setup it "
                             "again."));
        cleanUpInterface();
        return;
    }
    m_with.host->alerts().inform(localizedString(QStringLiteral("Can't reset server")),
                                 localizedString(error), localizedString(QStringLiteral("OK")));
}

void ConnectionController::serviceReceivedCommand(ClientService&, const QVariantMap& command)
{
    // The handler is optional; without one the command is dropped.
    if (m_with.receivedCommand)
        m_with.receivedCommand(command);
}

void ConnectionController::serviceUpdateFtpSettings(ClientService&)
{
    // The same announcement as after a login; the command handler is not involved.
    m_with.host->commands().storageSettingsChanged();
}

void ConnectionController::showServerSettings()
{
    ClientService* service = session().clientService();
    const User* account = session().user();
    // Showing the settings takes a service to work on and an administrator's account; otherwise
    // the call does nothing.
    if (service && account && account->isAdmin())
        m_with.serverSettings->showForService(*service);
}

void ConnectionController::setupServer()
{
    if (!m_with.setupAssistant) {
        qCInfo(lcClientApp) << "No setup assistant in this program";
        return;
    }
    // Made once and reused, as each setup service is given a reference to it.
    if (!m_setupAlerts)
        m_setupAlerts = std::make_unique<SetupAlerts>(m_with.host->alerts());
    const QString address = m_with.settings->stringValue(kAddressKey);
    // A port text without leading digits becomes 0 here and is passed on as such.
    const quint16 port = ConnectRules::portOf(m_with.settings->stringValue(kPortKey));
    // Lives as long as the program: nothing tells when the assistant is done with it.
    auto* service =
        new AccountCreationService(address, port, *m_with.setupAssistant, *m_setupAlerts, this);
    service->start();
}

BonjourServerList& ConnectionController::bonjourServerList()
{
    // The discovery has to exist first, since the list keeps a reference to it. Members are
    // destroyed in reverse order of declaration, so the list goes before both the discovery and
    // the sheet that is its parent.
    if (!m_discovery) {
        m_discovery = std::make_unique<BonjourServerDiscovery>();
        connect(m_discovery.get(), &BonjourServerDiscovery::addressResolved, this,
                &ConnectionController::takeOverResolvedAddress);
    }
    if (!m_bonjourServerList) {
        m_bonjourServerList = std::make_unique<BonjourServerList>(*m_discovery, m_sheet.get());
        connect(m_bonjourServerList.get(), &QDialog::accepted, this, [this] {
            // The row is read at acceptance; if none is selected by then, nothing is resolved and
            // the fields stay as they are.
            if (const auto service = m_bonjourServerList->selectedService())
                m_discovery->choose(*service);
        });
    }
    return *m_bonjourServerList;
}

void ConnectionController::showBonjourServerList()
{
    // Must come before m_discovery is used, because this call creates it.
    BonjourServerList& list = bonjourServerList();
    m_discovery->start();
    list.open();
}

void ConnectionController::takeOverResolvedAddress(const QString& host, quint16 port)
{
    // Written to the settings first: the fields are then filled from there, and a later login or
    // setup reads the same entries.
    m_with.settings->setValue(kAddressKey, host);
    m_with.settings->setValue(kPortKey, Localization::formatted(QStringLiteral("%d"), {port}));
    showFieldsFromSettings();
    m_sheet->applyFieldRules();
}
