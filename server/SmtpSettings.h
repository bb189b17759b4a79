#pragma once

#include <QString>
#include <QVariantMap>

// The mail settings "smtpInfo" read into what one send needs. A value of the wrong kind reads
// like a missing one.
struct SmtpSettings
{
    bool enabled = false;
    QString from;
    QString host;
    int port = 0; // 0: the scheme's own
    bool useAuth = false;
    QString username;
    QString password;
    bool useTLS = false;

    static SmtpSettings fromInfo(const QVariantMap& info);

    // smtp://host:port, or smtps:// for port 465, the one port where the relay expects TLS
    // from the first byte; elsewhere TLS comes by STARTTLS. Port 0 leaves curl's default (25).
    QString url() const;
};
