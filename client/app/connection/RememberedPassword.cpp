/*
 * Keeps one password in step with the keychain through two flags, one for a running read and one
 * for a running write. Calls return at once, and the keychain's finished signals carry the work
 * on. A write that ends starts the waiting one, or reports that all is settled.
 */
#include "RememberedPassword.h"

RememberedPassword::RememberedPassword(PasswordKeychain& keychain, QObject* parent)
    : QObject(parent), m_keychain(keychain)
{
    connect(&m_keychain, &PasswordKeychain::readFinished, this, &RememberedPassword::readFinished);
    connect(&m_keychain, &PasswordKeychain::writeFinished, this,
            &RememberedPassword::writeFinished);
}

void RememberedPassword::load()
{
    if (m_reading)
        return;
    m_reading = true;
    m_keychain.readPassword(kName);
}

void RememberedPassword::readFinished(const QString& name, PasswordKeychain::Outcome outcome,
                                      const QString& password)
{
    // The keychain reports results for other names through the same signal, so those are dropped
    // here.
    if (name != kName || !m_reading)
        return;
    m_reading = false;
    m_loaded = true;
    if (outcome == PasswordKeychain::Outcome::Unavailable)
        unavailable();
    emit loaded(outcome == PasswordKeychain::Outcome::Done ? password : QString());
}

void RememberedPassword::remember(const QString& password)
{
    if (m_unavailable)
        return;
    // A newer password overwrites the waiting one: with "a" being written, "b" then "c" leaves
    // just "c" to write.
    m_waiting = password;
    if (!m_writing)
        writeNext();
}

void RememberedPassword::writeNext()
{
    if (!m_waiting) {
        emit settled();
        return;
    }
    // The flag is set and the waiting slot emptied before the call, since writeFinished() ignores
    // a result while no write is marked as running.
    m_writing = true;
    const QString password = *m_waiting;
    m_waiting.reset();
    m_keychain.writePassword(kName, password);
}

void RememberedPassword::writeFinished(const QString& name, PasswordKeychain::Outcome outcome)
{
    if (name != kName || !m_writing)
        return;
    m_writing = false;
    if (outcome == PasswordKeychain::Outcome::Unavailable) {
        m_waiting.reset();
        unavailable();
    }
    writeNext();
}

void RememberedPassword::unavailable()
{
    if (m_unavailable)
        return;
    m_unavailable = true;
    emit keychainUnavailable();
}
