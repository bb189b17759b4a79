#pragma once

#include <QObject>

#include <memory>

class ClientService;
class User;
class ZeltoDocument;
class ZeltoUser;

// What the client knows of its connection, for every pane to read: the logged-in service
// (none while disconnected), the local copy of the document (none until a login succeeded) and
// the logged-in account. Owns the service and the document; the connection side sets them.
// Main thread.
class ClientSession : public QObject
{
    Q_OBJECT
public:
    explicit ClientSession(QObject* parent = nullptr);
    ~ClientSession() override;

    ClientService* clientService() const { return m_service.get(); }
    ZeltoDocument* document() const { return m_document.get(); }
    // The logged-in account; none before the login is accepted and after disconnecting.
    const User* user() const;
    // The document's member whose e-mail is the account's; none without either.
    ZeltoUser* ownMember() const;
    bool isConnected() const { return m_document != nullptr; }

    // The member the next task this client creates is assigned to (0: the own member); not
    // the member itself, which a received command may remove.
    quint64 newTaskUserAssignement() const { return m_newTaskUserAssignement; }
    void setNewTaskUserAssignement(quint64 memberID) { m_newTaskUserAssignement = memberID; }

    // The connection side's: replace the service (announced) and the document (announced).
    void setClientService(std::unique_ptr<ClientService> service);
    void setDocument(std::unique_ptr<ZeltoDocument> document);

signals:
    void clientServiceChanged();
    void documentChanged();
    // The logged-in account changed (login, an own change, disconnect).
    void userChanged();

private:
    std::unique_ptr<ClientService> m_service;
    std::unique_ptr<ZeltoDocument> m_document;
    quint64 m_newTaskUserAssignement = 0;
};
