#pragma once

#include <QObject>
#include <QString>

// Passwords kept by name in the user's keychain. Each read or write reports once, from the
// event loop, in the order they were asked. Main thread.
class PasswordKeychain : public QObject
{
    Q_OBJECT
public:
    enum class Outcome
    {
        Done,
        NotFound,    // a read of a name the keychain does not hold
        Unavailable, // no keychain service, or it refused: nothing was read or kept
    };
    Q_ENUM(Outcome)

    using QObject::QObject;

    virtual void readPassword(const QString& name) = 0;
    virtual void writePassword(const QString& name, const QString& password) = 0;

signals:
    // `password` is empty unless the outcome is Done.
    void readFinished(QString name, PasswordKeychain::Outcome outcome, QString password);
    void writeFinished(QString name, PasswordKeychain::Outcome outcome);
};
