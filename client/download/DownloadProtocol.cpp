/*
 * Holds what the scheme handlers share: the request, the client, the temporary file and the common
 * errors. start checks the temporary file and then hands over to the begin of the subclass.
 */
#include "DownloadProtocol.h"

namespace {

QString lastPathComponent(const QUrl& url)
{
    // Split while still encoded, so an encoded slash does not count as a separator, and decoded
    // afterwards: "/docs/a%20b.pdf" gives "a b.pdf". A path that ends in a slash gives an empty
    // name.
    const QString path = url.path(QUrl::FullyEncoded);
    return QUrl::fromPercentEncoding(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).toUtf8());
}

TransferError withKind(TransferError::Kind kind, const std::optional<TransferError>& underlying,
                       const QString& fallback)
{
    TransferError error = underlying ? *underlying : TransferError::make(kind, fallback, QUrl());
    // Only the kind is replaced; the other details of the underlying error stay. The fallback text
    // is used when there is no error or it has no description.
    error.kind = kind;
    if (error.description.isEmpty())
        error.description = fallback;
    return error;
}

} // namespace

// The name is taken from m_request, as the parameter has been moved from by then. So m_request
// must stay declared before m_temporary.
DownloadProtocol::DownloadProtocol(DownloadRequest request,
                                   std::shared_ptr<DownloadProtocolClient> client)
    : m_request(std::move(request)), m_client(std::move(client)),
      m_temporary(lastPathComponent(m_request.url))
{}

DownloadProtocol::~DownloadProtocol() = default;

void DownloadProtocol::start()
{
    if (const auto& failure = m_temporary.error()) {
        // The client gets this report while start is still running, so it must be ready for
        // reports before it calls start.
        m_client->protocolDidFail(this, failure);
        return;
    }
    begin();
}

TransferError DownloadProtocol::couldNotWriteError(const std::optional<TransferError>& underlying)
{
    return withKind(TransferError::Kind::CouldNotWrite, underlying,
                    QStringLiteral("The file could not be written."));
}

TransferError DownloadProtocol::fileNotFoundError(const std::optional<TransferError>& underlying)
{
    return withKind(TransferError::Kind::NotFound, underlying,
                    QStringLiteral("The file does not exist."));
}

TransferError DownloadProtocol::authenticationError(const std::optional<TransferError>& underlying)
{
    return withKind(TransferError::Kind::LoginRefused, underlying,
                    QStringLiteral("The server refused the login."));
}
