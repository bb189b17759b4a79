#pragma once

#include <QString>
#include <QVariantMap>

class ClientService;

// What the logged-in connection tells its owner. Every operation is optional: the defaults
// do nothing, so a delegate overrides only what it answers.
class ClientServiceDelegate
{
public:
    virtual ~ClientServiceDelegate() = default;

    // Login accepted; `info` is the whole login answer. From the event loop, after the event
    // that brought the answer.
    virtual void serviceDidConnectToServer(ClientService& service, const QVariantMap& info)
    {
        Q_UNUSED(service)
        Q_UNUSED(info)
    }
    // Login refused (the answer's error value) or no connection (a localised text). From the
    // event loop, after the event that caused it.
    virtual void serviceFailLoginToServer(ClientService& service, const QString& error)
    {
        Q_UNUSED(service)
        Q_UNUSED(error)
    }
    virtual void serviceConnectionClosed(ClientService& service) { Q_UNUSED(service) }
    virtual void serviceDidResetServer(ClientService& service, const QString& error)
    {
        Q_UNUSED(service)
        Q_UNUSED(error)
    }
    virtual void serviceReceivedCommand(ClientService& service, const QVariantMap& command)
    {
        Q_UNUSED(service)
        Q_UNUSED(command)
    }
    // The pushed storage settings are already in the uploader.
    virtual void serviceUpdateFtpSettings(ClientService& service) { Q_UNUSED(service) }
};
