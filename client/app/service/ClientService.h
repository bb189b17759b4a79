#pragma once

#include "MessageService.h"
#include "User.h"

#include <QPointer>
#include <QTimer>

#include <optional>

class ClientServiceDelegate;
class DocumentUploader;

// The logged-in connection: logs in when its connection opens, sends the account, settings
// and user-command requests, and hands what the server says to its delegate. Main thread.
//
// Once stopped, or once its delegate is replaced, the service reports nothing more to the old
// delegate: a late answer or closing cannot reach a controller that has moved on.
class ClientService : public MessageService
{
    Q_OBJECT
public:
    // `uploader` (not owned) receives the pushed storage settings.
    ClientService(const QString& host, quint16 port, DocumentUploader& uploader,
                  QObject* parent = nullptr);
    ~ClientService() override;

    ClientServiceDelegate* delegate() const { return m_delegate; }
    void setDelegate(ClientServiceDelegate* delegate);
    const QString& email() const { return m_email; }
    void setEmail(const QString& email) { m_email = email; }
    // Kept only until the login request has gone.
    void setPassword(const QString& password) { m_password = password; }

    // None before an accepted login.
    const std::optional<User>& user() const { return m_user; }
    // The account as the task commands change it in place (their comment read marks).
    std::optional<User>& user() { return m_user; }
    // The logged-in account as this client changed it since (its comment read marks, its own
    // edit); ignored before an accepted login. Announced through userChanged().
    void setUser(const User& user);
    const QString& userID() const { return m_userID; }

    // Closes the connection; nothing is reported afterwards.
    void stop() override;

    // A server that takes the connection but sends nothing at all for this long while the
    // login waits for its answer (a wrong port, a hung server) fails the login. Slow answers
    // that keep arriving are waited for.
    static constexpr int kLoginSilenceMs = 30000;
    void setLoginSilenceLimit(int milliseconds) { m_loginWatch.setInterval(milliseconds); }

    void resetServer();
    void addUser(const User& user);
    void deleteUser(const QString& email);
    // `oldEmail` is the account's e-mail before the change; an empty password keeps the
    // stored one.
    void updateUser(const User& user, const QString& oldEmail);
    // The client's own storage settings change only when the server pushes them back.
    void updateFtpSettings(const QVariantMap& ftpInfo);
    void updateSMTPSettings(const QVariantMap& smtpInfo);
    void sendUserCommand(const QVariantMap& command);

signals:
    void userChanged();

protected:
    void connectionOpened() override;
    void connectionFailedToOpen(const QString& error) override;
    void connectionClosed() override;
    void connectionReceivedRequest(const ReceivedRequest& request) override;

private:
    void loginAnswered(const std::optional<QVariantMap>& answer);
    void watchLogin();
    // The failed login of a server that could not be reached or did not answer.
    void reportCannotConnect(const QString& reason);
    // Runs `report` with the delegate from the event loop, unless the service has stopped or
    // changed delegate by then.
    void reportLater(std::function<void(ClientServiceDelegate&)> report);
    ClientServiceDelegate* activeDelegate() const;

    DocumentUploader& m_uploader;
    ClientServiceDelegate* m_delegate = nullptr;
    quint64 m_delegateGeneration = 0;
    bool m_stopped = false;
    QString m_email;
    QString m_password;
    std::optional<User> m_user;
    QString m_userID;
    QTimer m_loginWatch;
    quint64 m_bytesAtLastWatch = 0;
    bool m_loginGivenUp = false;
};
