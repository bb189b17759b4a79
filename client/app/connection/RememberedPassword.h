#pragma once

#include "PasswordKeychain.h"

#include <QObject>

#include <optional>

// The login password under "userPassword" in the user's keychain, as the connect sheet's
// password field shows it. Writes are coalesced: while one runs, only the latest password
// waits. Without a keychain service it says so once (keychainUnavailable) and goes on without
// remembering; the password is then never written anywhere.
class RememberedPassword : public QObject
{
    Q_OBJECT
public:
    static inline const QString kName = QStringLiteral("userPassword");

    // `keychain` is not owned and must outlive this object.
    explicit RememberedPassword(PasswordKeychain& keychain, QObject* parent = nullptr);

    // Reads the stored password; loaded() follows once (with "" when none is stored or the
    // keychain is unavailable).
    void load();
    bool isLoaded() const { return m_loaded; }
    // Replaces the stored password.
    void remember(const QString& password);
    // No write waits or runs.
    bool isSettled() const { return !m_writing && !m_waiting; }

signals:
    void loaded(QString password);
    void keychainUnavailable();
    // Every write asked for has ended.
    void settled();

private:
    void readFinished(const QString& name, PasswordKeychain::Outcome outcome,
                      const QString& password);
    void writeFinished(const QString& name, PasswordKeychain::Outcome outcome);
    void unavailable();
    void writeNext();

    PasswordKeychain& m_keychain;
    bool m_loaded = false;
    bool m_reading = false;
    bool m_writing = false;
    bool m_unavailable = false;
    std::optional<QString> m_waiting;
};
