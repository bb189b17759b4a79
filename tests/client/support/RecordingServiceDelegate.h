#pragma once

#include "ClientServiceDelegate.h"

#include <QStringList>

class DocumentUploader;

// Writes each callback as one line ("connected", "failed:<error>", "closed", "reset:<error>",
// "command:<name>", "ftp:<uploader server at that moment>"), in order.
class RecordingServiceDelegate : public ClientServiceDelegate
{
public:
    explicit RecordingServiceDelegate(const DocumentUploader* uploader = nullptr)
        : m_uploader(uploader)
    {}

    void serviceDidConnectToServer(ClientService& service, const QVariantMap& info) override;
    void serviceFailLoginToServer(ClientService& service, const QString& error) override;
    void serviceConnectionClosed(ClientService& service) override;
    void serviceDidResetServer(ClientService& service, const QString& error) override;
    void serviceReceivedCommand(ClientService& service, const QVariantMap& command) override;
    void serviceUpdateFtpSettings(ClientService& service) override;

    QStringList events;
    QVariantMap loginInfo;
    QList<QVariantMap> commands;

private:
    const DocumentUploader* m_uploader;
};
