#pragma once

#include <QMap>
#include <QString>
#include <QVariantMap>

class ClientService;
class User;
class ZeltoUser;

// The administrators' server settings window as the connection side uses it: created once at
// start-up by ClientAreaFactory, never replaced.
class ServerSettingsPanel
{
public:
    virtual ~ServerSettingsPanel() = default;

    virtual void setSmtpSettingsInfo(const QVariantMap& smtpInfo) = 0;
    // The accounts that are not administrators, keyed by e-mail.
    virtual void setUserManagerList(const QMap<QString, User>& accounts) = 0;
    // Shows the window for this logged-in service (not owned; it may go at any disconnect).
    virtual void showForService(ClientService& service) = 0;
    virtual void close() = 0;
    // Another administrator deleted the account of this e-mail: it leaves the list, and a
    // sheet open on it closes.
    virtual void accountRemoved(const QString& email) { Q_UNUSED(email) }
    // Another administrator changed the name, e-mail or picture of the account listed under
    // `previousEmail`: the list shows the member as it is now, and a sheet open on the account
    // sends its changes to the account's present e-mail.
    virtual void accountChanged(const QString& previousEmail, const ZeltoUser& member)
    {
        Q_UNUSED(previousEmail)
        Q_UNUSED(member)
    }
};
