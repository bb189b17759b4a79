#pragma once

#include <QString>
#include <QVariantMap>

// What the mail controls of the setup assistant and of the settings window hold, and the
// "smtpInfo" dictionary made from them or shown in them.
struct MailSettingsForm
{
    bool useMail = false;
    QString address;
    QString port;
    QString username;
    QString password;
    QString from;
    bool useAuth = false;
    bool useTLS = false;

    // All eight keys, whatever the switch says; the port as a whole number.
    QVariantMap toSmtpInfo() const;
    // A missing sender shows an empty field.
    static MailSettingsForm fromSmtpInfo(const QVariantMap& smtpInfo);

    // The relay's fields and both boxes follow the mail switch.
    bool relayFieldsEnabled() const { return useMail; }

    bool operator==(const MailSettingsForm&) const = default;
};
