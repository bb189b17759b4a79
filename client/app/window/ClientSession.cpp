#include "ClientSession.h"

#include "ClientService.h"
#include "ZeltoDocument.h"

ClientSession::ClientSession(QObject* parent) : QObject(parent) {}

ClientSession::~ClientSession()
{
    // The service goes first: it reports nothing while the document goes.
    m_service.reset();
}

const User* ClientSession::user() const
{
    if (!m_service || !m_service->user())
        return nullptr;
    return &*m_service->user();
}

ZeltoUser* ClientSession::ownMember() const
{
    const User* account = user();
    if (!account || !m_document)
        return nullptr;
    return m_document->userForEmail(account->email());
}

void ClientSession::setClientService(std::unique_ptr<ClientService> service)
{
    if (m_service) {
        m_service->disconnect(this);
        m_service->stop();
    }
    // A service may be released from inside its own report: it is deleted later.
    if (ClientService* old = m_service.release())
        old->deleteLater();
    m_service = std::move(service);
    if (m_service)
        connect(m_service.get(), &ClientService::userChanged, this, &ClientSession::userChanged);
    emit clientServiceChanged();
    emit userChanged();
}

void ClientSession::setDocument(std::unique_ptr<ZeltoDocument> document)
{
    m_document = std::move(document);
    emit documentChanged();
}
