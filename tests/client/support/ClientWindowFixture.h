#pragma once

#include "AlertPresenter.h"
#include "ClientComposition.h"
#include "ClientSettings.h"
#include "DocumentUploader.h"
#include "MemoryKeychain.h"
#include "PlaceholderPanes.h"
#include "RefusingPort.h"
#include "ServerFixture.h"
#include "ZeltoClientAppDelegate.h"

#include <QHash>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <vector>

// Answers alerts as told and keeps each one as {title, text}.
class RecordingAlerts : public AlertPresenter
{
public:
    bool confirm(const QString& title, const QString& text, const QString&, const QString&) override
    {
        shown.append({title, text});
        return answer;
    }
    void inform(const QString& title, const QString& text, const QString&) override
    {
        shown.append({title, text});
    }
    QStringList titles() const;

    bool answer = false;
    QList<QStringList> shown;
};

// A real server (ServerFixture) and ZeltoClient's main controller with its own settings file,
// keychain and alerts, drawn offscreen.
class ClientWindowFixture : public ServerFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A delegate over the fixture's settings, keychain and alerts, with these panes stood in
    // for; the launch sequence not run.
    std::unique_ptr<ZeltoClientAppDelegate>
    makeClient(ClientComposition::StandIns panes = PlaceholderPanes::everyPane());
    // The program's panes over the fixture's settings and uploader, with these stand-ins; it
    // lives as long as the fixture.
    ClientComposition& composition(ClientComposition::StandIns standIns);
    // An account with every right but those named off.
    void addAccountWithRights(const QString& name, const QString& email, const QString& password,
                              bool admin, const QStringList& rightsOff = {});
    // Types the server, e-mail and password into the connect sheet and presses Connect.
    void typeLogin(ZeltoClientAppDelegate& client, const QString& email, const QString& password,
                   quint16 port = 0);
    // typeLogin, then waits for the document; false when the login did not succeed.
    bool logIn(ZeltoClientAppDelegate& client, const QString& email, const QString& password);
    // Waits until the login ended one way or the other.
    bool waitForLoginOutcome(ZeltoClientAppDelegate& client, int alertsBefore);

    std::unique_ptr<ClientSettings> clientSettings;
    RecordingAlerts alerts;
    MemoryKeychain keychain;
    DocumentUploader clientUploader{HostedStorageAccount{}};
    // The updater's settings; its update server is an address nobody listens on.
    QVariantMap updaterSettings;
    // The pages the client asked the browser to open.
    QList<QUrl> openedUrls;

private:
    QTemporaryDir m_clientDir;
    // Where the updater looks for updates: a port that refuses every connection.
    RefusingPort m_updateServer;
    // After the uploader they install their storage test on, so that they go first.
    std::vector<std::unique_ptr<ClientComposition>> m_compositions;
};
