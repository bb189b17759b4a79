#pragma once

#include "PasswordKeychain.h"

#include <QHash>

// A keychain in memory that answers from the event loop, as the real one does; or, when
// `available` is off, one whose service is missing.
class MemoryKeychain : public PasswordKeychain
{
public:
    void readPassword(const QString& name) override;
    void writePassword(const QString& name, const QString& password) override;

    bool available = true;
    QHash<QString, QString> entries;
    int writes = 0;
};
