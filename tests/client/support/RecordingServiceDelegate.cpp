#include "RecordingServiceDelegate.h"

#include "DocumentUploader.h"

void RecordingServiceDelegate::serviceDidConnectToServer(ClientService&, const QVariantMap& info)
{
    loginInfo = info;
    events.append(QStringLiteral("connected"));
}

void RecordingServiceDelegate::serviceFailLoginToServer(ClientService&, const QString& error)
{
    events.append(QStringLiteral("failed:") + error);
}

void RecordingServiceDelegate::serviceConnectionClosed(ClientService&)
{
    events.append(QStringLiteral("closed"));
}

void RecordingServiceDelegate::serviceDidResetServer(ClientService&, const QString& error)
{
    events.append(QStringLiteral("reset:") + error);
}

void RecordingServiceDelegate::serviceReceivedCommand(ClientService&, const QVariantMap& command)
{
    commands.append(command);
    events.append(QStringLiteral("command:") + command.value(QStringLiteral("command")).toString());
}

void RecordingServiceDelegate::serviceUpdateFtpSettings(ClientService&)
{
    events.append(QStringLiteral("ftp:") + (m_uploader ? m_uploader->server() : QString()));
}
