/*
 * Turns a read or write of a password into one QtKeychain job and reports its end through a
 * signal. Both methods return at once: they create a job, give it the shared settings, connect its
 * end and start it, and outcomeOf reduces the job's error to one of three outcomes.
 */
#include "SecretServiceKeychain.h"

#include "KeychainLogging.h"

#include <qt6keychain/keychain.h>

namespace {

PasswordKeychain::Outcome outcomeOf(const QKeychain::Job& job)
{
    switch (job.error()) {
    case QKeychain::NoError:
        return PasswordKeychain::Outcome::Done;
    case QKeychain::EntryNotFound:
        return PasswordKeychain::Outcome::NotFound;
    default:
        // The reason only: the job holds no secret in its text.
        qCInfo(lcKeychain) << "Keychain unavailable:" << job.errorString();
        return PasswordKeychain::Outcome::Unavailable;
    }
}

void configure(QKeychain::Job& job, const QString& name)
{
    // The job deletes itself after finishing, so nobody has to keep or free its pointer.
    job.setAutoDelete(true);
    job.setInsecureFallback(false);
    job.setKey(name);
}

} // namespace

SecretServiceKeychain::SecretServiceKeychain(const QString& service, QObject* parent)
    : PasswordKeychain(parent), m_service(service)
{}

void SecretServiceKeychain::readPassword(const QString& name)
{
    auto* job = new QKeychain::ReadPasswordJob(m_service, this);
    configure(*job, name);
    connect(job, &QKeychain::Job::finished, this, [this, name](QKeychain::Job* finished) {
        const Outcome outcome = outcomeOf(*finished);
        // The cast holds because this slot is connected to the read job alone. The outcome, not
        // the text, tells an empty stored password from a missing one.
        const QString password =
            outcome == Outcome::Done
                ? static_cast<QKeychain::ReadPasswordJob*>(finished)->textData()
                : QString();
        emit readFinished(name, outcome, password);
    });
    job->start();
}

void SecretServiceKeychain::writePassword(const QString& name, const QString& password)
{
    auto* job = new QKeychain::WritePasswordJob(m_service, this);
    configure(*job, name);
    job->setTextData(password);
    connect(job, &QKeychain::Job::finished, this, [this, name](QKeychain::Job* finished) {
        emit writeFinished(name, outcomeOf(*finished));
    });
    job->start();
}
