#pragma once

#include "DocumentUploader.h"
#include "RemoteFileDelegate.h"
#include "RemoteFileOptions.h"

#include <functional>
#include <memory>

// The storage settings' connection test, made with a remote file manager of its own: it logs
// in with the credential it is given (once; a refused login ends the test) and lists the
// folder. The caller's thread waits in a local event loop, so a host-key question that the
// handler hands to that thread can still be answered while the test runs.
class RemoteConnectionTester : public StorageConnectionTester
{
public:
    // Receives SFTP host-key questions on a transfer thread; without one they are refused.
    using HostKeyHandler = std::function<void(std::shared_ptr<AuthenticationChallenge>)>;

    explicit RemoteConnectionTester(RemoteFileOptions options = RemoteFileOptions::fromSettings(),
                                    HostKeyHandler hostKeyHandler = {});

    std::optional<QString> testConnection(const QUrl& folderUrl,
                                          const Credential& credential) override;

private:
    RemoteFileOptions m_options;
    HostKeyHandler m_hostKeyHandler;
};
