/*
 * Answers password reads and writes from a hash, through signals sent on a later turn of the event
 * loop, so callers must keep that loop running to get a result.
 */
#include "MemoryKeychain.h"

#include <QTimer>

void MemoryKeychain::readPassword(const QString& name)
{
    // With this as context, the pending answer is dropped if the keychain is destroyed first.
    // Availability and entries are looked up when the timer fires, not when the call is made.
    QTimer::singleShot(0, this, [this, name] {
        if (!available)
            emit readFinished(name, Outcome::Unavailable, QString());
        else if (!entries.contains(name))
            emit readFinished(name, Outcome::NotFound, QString());
        else
            emit readFinished(name, Outcome::Done, entries.value(name));
    });
}

void MemoryKeychain::writePassword(const QString& name, const QString& password)
{
    QTimer::singleShot(0, this, [this, name, password] {
        if (!available) {
            emit writeFinished(name, Outcome::Unavailable);
            return;
        }
        // Only writes that were stored are counted; one refused as unavailable is not.
        ++writes;
        entries.insert(name, password);
        emit writeFinished(name, Outcome::Done);
    });
}
