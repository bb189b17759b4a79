#pragma once

#include "TransportMessages.h"

#include <QVariantMap>

#include <functional>

class AccountChanges;
class Client;
class DocumentServer;

// The request table of the protocol: the version check, who may send what, and each
// request's effect and answer. A request its sender may not send changes nothing: an
// answered one gets "kZDProtocolWrongPrivilege" and the connection stays open, an unanswered
// one is ignored.
class ClientRequests
{
public:
    ClientRequests(Client& client, DocumentServer& server);

    void handle(const ReceivedRequest& request);

    // The answer to a successful login of the client's account, but for the document, which
    // the login answers of one version share (LoginAnswerCoding).
    QVariantMap loginAnswer() const;

private:
    void setupServer(const ReceivedRequest& request);
    void updateServerConfiguration(const ReceivedRequest& request);
    void updateFtpSettings(const ReceivedRequest& request);
    void updateSMTPSettings(const ReceivedRequest& request);
    void connection(const ReceivedRequest& request);
    void resetServer(const ReceivedRequest& request);
    void requestUserList(const ReceivedRequest& request);
    void addUserList(const ReceivedRequest& request);
    void deleteUserList(const ReceivedRequest& request);
    void updateUserList(const ReceivedRequest& request);
    void userCommand(const ReceivedRequest& request);

    using AccountChange = std::function<void(AccountChanges& changes, const QVariantMap& info,
                                             const QString& oldEmail)>;
    // Runs the change with the body's password hashed, once the hashing (off the main thread)
    // is done, while the connection holds its next requests.
    void changeAccountOnceHashed(const AccountChange& change, const QString& oldEmail);

    // False, with the refusal answered when the request wants an answer, unless the sender
    // is an administrator.
    bool senderIsAdministrator(const ReceivedRequest& request, bool answered);
    void refuse(const ReceivedRequest& request, bool answered);
    // False, with the request refused, when its body breaks StoredValueBounds.
    bool bodyWithinBounds(const ReceivedRequest& request);
    // The body as the bounds decoded it.
    QVariantMap body() const { return m_body; }
    void debugLogRefusal(const ReceivedRequest& request);

    Client& m_client;
    DocumentServer& m_server;
    QVariantMap m_body;
};
