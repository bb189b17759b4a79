#pragma once

#include "DownloadProtocolClient.h"
#include "DownloadRequest.h"
#include "TemporaryDownloadFile.h"
#include "TransferError.h"

#include <memory>

// A scheme handler: fetches the remote file of its request into a temporary file of its own
// and reports to its client, the download that made it, which moves the file into place.
// Handlers are made and started on the download's queue and report from threads of their
// own. Work still under way holds the handler, and the handler its client, so both live
// until the last report; the temporary file goes with the handler.
class DownloadProtocol : public std::enable_shared_from_this<DownloadProtocol>
{
public:
    DownloadProtocol(DownloadRequest request, std::shared_ptr<DownloadProtocolClient> client);
    virtual ~DownloadProtocol();
    DownloadProtocol(const DownloadProtocol&) = delete;
    DownloadProtocol& operator=(const DownloadProtocol&) = delete;

    const DownloadRequest& request() const { return m_request; }
    DownloadProtocolClient& client() const { return *m_client; }
    const QString& localTempPath() const { return m_temporary.path(); }

    // Begins the download; fails at once when no temporary folder could be made.
    void start();
    // Ends the handler's work early; sent in every finishing step, also after the last
    // report. No report follows, or one that the client ignores.
    virtual void stop() = 0;

    // The failures the handlers share, carrying what the underlying failure said.
    static TransferError couldNotWriteError(const std::optional<TransferError>& underlying);
    static TransferError fileNotFoundError(const std::optional<TransferError>& underlying);
    static TransferError authenticationError(const std::optional<TransferError>& underlying);

protected:
    virtual void begin() = 0;

private:
    const DownloadRequest m_request;
    const std::shared_ptr<DownloadProtocolClient> m_client;
    TemporaryDownloadFile m_temporary;
};
