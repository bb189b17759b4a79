#pragma once

#include <QString>
#include <QVariantMap>

// What the storage controls of the setup assistant and of the settings window hold, and the
// "ftpInfo" dictionary made from them or shown in them.
struct StorageSettingsForm
{
    bool useDocuments = false;
    // The hosted storage service (the first row of the choice) rather than an own server.
    bool hosted = true;
    QString address;
    QString port;
    QString login;
    QString password;
    QString folder;
    bool sftp = false;

    // Every key, whatever the switches say; the port as a whole number (0 when not one).
    QVariantMap toFtpInfo() const;
    // The controls for received settings: a hosted account shows no port, a missing text an
    // empty field, an absent protocol "ftp".
    static StorageSettingsForm fromFtpInfo(const QVariantMap& ftpInfo);

    // The choice of storage is open only with documents on; the own server's fields and its
    // protocol only when the own server is chosen as well.
    bool choiceEnabled() const { return useDocuments; }
    bool ownServerFieldsEnabled() const { return useDocuments && !hosted; }

    bool operator==(const StorageSettingsForm&) const = default;
};

// The port field's number: 0 when it does not start with one.
int portNumberOf(const QString& text);
