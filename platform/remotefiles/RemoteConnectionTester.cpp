/*
 * Makes an asynchronous connection test look synchronous. testConnection starts the test on a
 * manager of its own and runs a local event loop until the completion callback quits it, while
 * TestDelegate answers the login and passes host-key questions on. No error gives std::nullopt,
 * otherwise the error's kind and description come back as text.
 */
#include "RemoteConnectionTester.h"

#include "AuthenticationChallenge.h"
#include "RemoteFileManager.h"

#include <QEventLoop>
#include <QMetaObject>

#include <mutex>

namespace {

// Answers a first login with the tested credential and gives up a repeated one.
class TestDelegate : public RemoteFileDelegate
{
public:
    TestDelegate(const Credential& credential,
                 const RemoteConnectionTester::HostKeyHandler& hostKeyHandler)
        : m_credential(credential), m_hostKeyHandler(hostKeyHandler)
    {}

    void fileManagerDidReceiveAuthenticationChallenge(
        RemoteFileManager*, std::shared_ptr<AuthenticationChallenge> challenge) override
    {
        if (challenge->type() == AuthenticationChallenge::Type::HostKey) {
            if (m_hostKeyHandler)
                m_hostKeyHandler(challenge);
            else
                challenge->cancel();
        } else if (challenge->previousFailureCount() == 0) {
            challenge->useCredential(m_credential);
        } else {
            // With a failure count of 1 or more the same credential has already been refused, so
            // it is not offered again.
            challenge->continueWithoutCredential();
        }
    }

private:
    const Credential m_credential;
    // Refers to the tester's own member, so the delegate must not outlive the tester.
    const RemoteConnectionTester::HostKeyHandler& m_hostKeyHandler;
};

} // namespace

RemoteConnectionTester::RemoteConnectionTester(RemoteFileOptions options,
                                               HostKeyHandler hostKeyHandler)
    : m_options(std::move(options)), m_hostKeyHandler(std::move(hostKeyHandler))
{}

std::optional<QString> RemoteConnectionTester::testConnection(const QUrl& folderUrl,
                                                              const Credential& credential)
{
    // Declared outside the manager's scope, like the loop, the mutex and the outcome, because a
    // worker may use them until the manager is destroyed.
    TestDelegate delegate(credential, m_hostKeyHandler);
    QEventLoop loop;
    std::mutex mutex;
    std::optional<TransferError> outcome;
    {
        RemoteFileManager manager(m_options);
        manager.setDelegate(&delegate);
        manager.testConnection(folderUrl, [&](std::optional<TransferError> error) {
            {
                // The callback may run on another thread than the one that reads the outcome
                // below.
                const std::lock_guard lock(mutex);
                outcome = std::move(error);
            }
            // Queued: delivered once the loop runs, even if the test ends before it starts.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        // The manager's destructor waits for its worker, so nothing touches the loop after.
    }
    const std::lock_guard lock(mutex);
    if (!outcome)
        return std::nullopt;
    return TransferError::kindName(outcome->kind) + QStringLiteral(": ") + outcome->description;
}
