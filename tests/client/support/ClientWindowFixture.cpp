/*
 * Builds a client around the fixture's own settings, alerts, keychain and uploader, and logs it in
 * to the fixture's server through the connect sheet. makeClient hands these objects over,
 * typeLogin fills in the sheet as a user would, and waitForLoginOutcome watches for a document or
 * a new alert. The recorded alerts are thus also how a refused login is noticed.
 */
#include "ClientWindowFixture.h"

#include "ClientService.h"
#include "ClientSession.h"
#include "ConnectionController.h"
#include "ConnectSheet.h"
#include "EventLoopWait.h"
#include "ProtocolConstants.h"
#include "ui_ConnectSheet.h"
#include "User.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// value(0) gives an empty title for an alert recorded without strings, where at(0) would assert.
QStringList RecordingAlerts::titles() const
{
    QStringList result;
    for (const QStringList& alert : shown)
        result.append(alert.value(0));
    return result;
}

void ClientWindowFixture::SetUp()
{
    ServerFixture::SetUp();
    clientSettings =
        std::make_unique<ClientSettings>(m_clientDir.filePath(QStringLiteral("client.ini")));
}

void ClientWindowFixture::TearDown()
{
    clientSettings.reset();
    ServerFixture::TearDown();
}

// The environment carries bare pointers to fixture members and lambdas that capture the fixture,
// so the returned client must be destroyed before the fixture is torn down. Clients made in one
// test share settings, keychain and updater values, so a second one finds what the first stored.
std::unique_ptr<ZeltoClientAppDelegate>
ClientWindowFixture::makeClient(ClientComposition::StandIns panes)
{
    ZeltoClientAppDelegate::Environment environment;
    environment.settings = clientSettings.get();
    environment.uploader = &clientUploader;
    environment.alerts = &alerts;
    environment.keychain = &keychain;
    environment.areas = &composition(std::move(panes));
    environment.openUrl = [this](const QUrl& url) {
        openedUrls.append(url);
    };
    // The updater's values stay in a map in memory; a key not yet set reads as an invalid
    // QVariant.
    environment.updater.value = [this](const QString& key) {
        return updaterSettings.value(key);
    };
    environment.updater.setValue = [this](const QString& key, const QVariant& value) {
        updaterSettings.insert(key, value);
    };
    environment.updater.alerts = &alerts;
    environment.updater.name = QStringLiteral("ZeltoClient");
    environment.updater.runningVersion = QStringLiteral("5.1");
    environment.updater.baseUrl =
        QStringLiteral("https://127.0.0.1:%1/").arg(m_updateServer.port());
    return std::make_unique<ZeltoClientAppDelegate>(environment);
}

ClientComposition& ClientWindowFixture::composition(ClientComposition::StandIns standIns)
{
    // The vector holds pointers, so references returned earlier stay valid when it grows.
    m_compositions.push_back(
        std::make_unique<ClientComposition>(*clientSettings, clientUploader, std::move(standIns)));
    return *m_compositions.back();
}

void ClientWindowFixture::addAccountWithRights(const QString& name, const QString& email,
                                               const QString& password, bool admin,
                                               const QStringList& rightsOff)
{
    User user = User::initFromDictionnary(accountInfo(name, email, password, admin));
    user.setPassword(password);
    // Inserting false replaces the right's entry; rights not named keep what accountInfo gave
    // them.
    for (const QString& right : rightsOff)
        user.rights().insert(right, false);
    accounts().addUser(user.toDictionnaryWithPassword(true));
}

void ClientWindowFixture::typeLogin(ZeltoClientAppDelegate& client, const QString& email,
                                    const QString& password, quint16 port)
{
    ConnectSheet& dialog = client.connection().connectSheet();
    // The sheet is opened only when it is hidden and the session has no service. Otherwise the
    // fields are filled in as they stand.
    if (!dialog.isVisible() && !client.session().clientService())
        client.connection().showConnectSheet();
    Ui::ConnectSheet& sheet = dialog.ui();
    // Uses key events instead of setText, so the field's validators and textEdited signal take
    // part as they do for a user. An empty text leaves the field cleared.
    const auto retype = [](QLineEdit* field, const QString& text) {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    };
    retype(sheet.serverAdressField, QStringLiteral("127.0.0.1"));
    // Port 0 stands for the fixture server's own port.
    retype(sheet.serverPortField, QString::number(port ? port : server().port()));
    retype(sheet.emailField, email);
    retype(sheet.passwordField, password);
    // A click on a disabled button does nothing, so connectToServer is called directly to let
    // incomplete input reach the controller too.
    if (sheet.connectButton->isEnabled())
        QTest::mouseClick(sheet.connectButton, Qt::LeftButton);
    else
        client.connection().connectToServer();
}

// alertsBefore has to be counted before the login is typed, or an alert shown at once would be
// missed. A document already open ends the wait immediately, so start from a client without one.
bool ClientWindowFixture::waitForLoginOutcome(ZeltoClientAppDelegate& client, int alertsBefore)
{
    return waitUntil([&] {
        return client.session().document() != nullptr || alerts.shown.size() > alertsBefore;
    });
}

bool ClientWindowFixture::logIn(ZeltoClientAppDelegate& client, const QString& email,
                                const QString& password)
{
    const int before = int(alerts.shown.size());
    typeLogin(client, email, password);
    // An alert ends the wait as well, so the document is checked again: with one earlier alert, a
    // refusal raises the count to 2 and this returns false.
    return waitForLoginOutcome(client, before) && client.session().document() != nullptr;
}
