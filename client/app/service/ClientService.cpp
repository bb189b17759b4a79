/*
 * Logs in to the server, then passes pushed commands and settings to the delegate and sends the
 * user's and administrator's requests. The login starts when the connection opens and ends with an
 * answer, a failed connection or a silence noticed by the watch timer. Login results reach the
 * delegate through reportLater(), from the event loop; closing, pushed requests and the reset
 * answer reach it directly. Both ways go through activeDelegate(), so nothing is reported after
 * stop().
 */
#include "ClientService.h"

#include "ClientAppLogging.h"
#include "ClientServiceDelegate.h"
#include "DocumentUploader.h"
#include "Localization.h"
#include "MessageConnection.h"
#include "PropertyListCoder.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"

#include <QTimer>

ClientService::ClientService(const QString& host, quint16 port, DocumentUploader& uploader,
                             QObject* parent)
    : MessageService(host, port, parent), m_uploader(uploader)
{
    m_loginWatch.setInterval(kLoginSilenceMs);
    connect(&m_loginWatch, &QTimer::timeout, this, &ClientService::watchLogin);
}

ClientService::~ClientService() = default;

// The new generation makes reports already queued for the previous delegate void. One queued under
// generation 1 is dropped once this call has made it 2, even if the same delegate is set again.
void ClientService::setDelegate(ClientServiceDelegate* delegate)
{
    m_delegate = delegate;
    ++m_delegateGeneration;
}

// Ignored until a login has supplied a user: this replaces the user's data but cannot stand in for
// a login.
void ClientService::setUser(const User& user)
{
    if (!m_user)
        return;
    m_user = user;
    emit userChanged();
}

void ClientService::stop()
{
    // Set before the base class stops, so that any callback during its stop already finds no
    // active delegate.
    m_stopped = true;
    m_loginWatch.stop();
    MessageService::stop();
}

ClientServiceDelegate* ClientService::activeDelegate() const
{
    return m_stopped ? nullptr : m_delegate;
}

void ClientService::reportLater(std::function<void(ClientServiceDelegate&)> report)
{
    // The context object drops the call when the service is gone first.
    QTimer::singleShot(0, this,
                       [this, generation = m_delegateGeneration, report = std::move(report)] {
                           // Looked up when the report runs, not when it is queued, so a stop() in
                           // between silences it.
                           ClientServiceDelegate* delegate = activeDelegate();
                           if (delegate && generation == m_delegateGeneration)
                               report(*delegate);
                       });
}

void ClientService::connectionOpened()
{
    if (m_stopped)
        return;
    const QVariantMap body{{QStringLiteral("email"), m_email},
                           {QStringLiteral("password"), m_password}};
    send(kZDProtocolConnectionRequest, body, {},
         [this](const std::optional<QVariantMap>& answer) { loginAnswered(answer); });
    // The body holds its own copy of the password, so the member need not keep it any longer.
    m_password.clear();
    // The count starts here, so bytes received earlier do not pass for a sign of life.
    m_bytesAtLastWatch = connection().bytesReceived();
    m_loginWatch.start();
}

// Gives up only when a whole interval brings no new bytes, so a long answer that is still arriving
// is left alone. With 0 bytes at the start, 500 at the first tick and 500 at the second, the first
// tick waits on and the second gives up.
void ClientService::watchLogin()
{
    const quint64 received = connection().bytesReceived();
    if (received != m_bytesAtLastWatch) {
        m_bytesAtLastWatch = received;
        return;
    }
    m_loginWatch.stop();
    // Set before the connection closes: if closing ends the pending request, loginAnswered()
    // returns early and the failure is not reported twice.
    m_loginGivenUp = true;
    qCInfo(lcClientApp) << "The server did not answer the login";
    reportCannotConnect(
        Localization::localizedString(QStringLiteral("The server did not answer.")));
    connection().close();
}

void ClientService::loginAnswered(const std::optional<QVariantMap>& answer)
{
    m_loginWatch.stop();
    // Given up for silence: that failure is reported already.
    if (m_loginGivenUp)
        return;
    const QVariantMap reply = answer.value_or(QVariantMap());
    std::optional<QString> error;
    if (!replyHasNoError(reply, &error)) {
        const QString text = error.value_or(kZDProtocolError);
        qCInfo(lcClientApp) << "Login refused:" << text;
        reportLater([this, text](ClientServiceDelegate& delegate) {
            delegate.serviceFailLoginToServer(*this, text);
        });
        return;
    }
    // User and identifier are both set before userChanged goes out, so its receivers can read
    // either. The delegate hears of the login later, from the event loop.
    m_user = User::initFromDictionnary(reply.value(QStringLiteral("user")).toMap());
    m_userID = reply.value(QStringLiteral("userID")).toString();
    emit userChanged();
    reportLater([this, reply](ClientServiceDelegate& delegate) {
        delegate.serviceDidConnectToServer(*this, reply);
    });
}

// Shared by a failed connection and a silent server. The reason is put into the localized sentence
// as it stands, so it should already be readable text.
void ClientService::reportCannotConnect(const QString& reason)
{
    const QString text =
        Localization::localizedFormat(QStringLiteral("Can't connect to server : %@"), {reason});
    reportLater([this, text](ClientServiceDelegate& delegate) {
        delegate.serviceFailLoginToServer(*this, text);
    });
}

void ClientService::connectionFailedToOpen(const QString& error)
{
    qCInfo(lcClientApp) << "Cannot connect:" << error;
    reportCannotConnect(error);
}

void ClientService::connectionClosed()
{
    if (ClientServiceDelegate* delegate = activeDelegate())
        delegate->serviceConnectionClosed(*this);
}

void ClientService::connectionReceivedRequest(const ReceivedRequest& request)
{
    // Without an active delegate the whole request is dropped, and the uploader gets no new
    // settings either.
    ClientServiceDelegate* delegate = activeDelegate();
    if (!delegate)
        return;
    const QString action = request.property(QStringLiteral("action"));
    if (action == kZDProtocolUserCommand) {
        // A body that yields no dictionary is still delivered, as an empty command.
        const QVariantMap command =
            PropertyListCoder::dictionnaryFromXMLData(request.body).value_or(QVariantMap());
        delegate->serviceReceivedCommand(*this, command);
    } else if (action == kZDProtocolUpdateFtpSettings) {
        // The uploader is updated first, so it already has the new settings when the delegate is
        // told.
        m_uploader.setInfo(
            PropertyListCoder::dictionnaryFromXMLData(request.body).value_or(QVariantMap()));
        delegate->serviceUpdateFtpSettings(*this);
    }
    // Anything else, the mail settings push included, is not the client's business.
}

void ClientService::resetServer()
{
    send(kZDProtocolResetServer, {}, {}, [this](const std::optional<QVariantMap>& answer) {
        std::optional<QString> error;
        replyHasNoError(answer.value_or(QVariantMap()), &error);
        if (ClientServiceDelegate* delegate = activeDelegate())
            delegate->serviceDidResetServer(*this, error.value_or(kZDProtocolError));
    });
}

// Like the update and delete requests below, this passes no answer handler, so a refusal is not
// reported from here.
void ClientService::addUser(const User& user)
{
    send(kZDProtocolAddUserList, user.toDictionnaryWithPassword(true));
}

void ClientService::deleteUser(const QString& email)
{
    send(kZDProtocolDeleteUserList, {}, {{QStringLiteral("email"), email}});
}

void ClientService::updateUser(const User& user, const QString& oldEmail)
{
    // The old address travels beside the body, because the user data in the body may already carry
    // a new one.
    send(kZDProtocolUpdateUserList, user.toDictionnaryWithPassword(true),
         {{QStringLiteral("email"), oldEmail}});
}

void ClientService::updateFtpSettings(const QVariantMap& ftpInfo)
{
    send(kZDProtocolUpdateFtpSettings, ftpInfo);
}

void ClientService::updateSMTPSettings(const QVariantMap& smtpInfo)
{
    send(kZDProtocolUpdateSMTPSettings, smtpInfo);
}

void ClientService::sendUserCommand(const QVariantMap& command)
{
    send(kZDProtocolUserCommand, command);
}
