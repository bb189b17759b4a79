#pragma once

#include "PasswordKeychain.h"

// The desktop's Secret Service (GNOME Keyring, KWallet) through QtKeychain. Entries belong to
// `service` (the program's name). There is no fallback: without a service nothing is kept,
// never a file in clear.
class SecretServiceKeychain : public PasswordKeychain
{
    Q_OBJECT
public:
    explicit SecretServiceKeychain(const QString& service, QObject* parent = nullptr);

    void readPassword(const QString& name) override;
    void writePassword(const QString& name, const QString& password) override;

private:
    QString m_service;
};
