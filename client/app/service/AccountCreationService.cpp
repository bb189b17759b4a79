/*
 * Runs a first server setup as a chain of requests and answers. Once the connection opens, the
 * server is asked whether it accepts a setup; if so, the assistant is shown with this service as
 * its delegate, and its call to assistantIsReady() sends the gathered data. Failures before the
 * assistant appears go to an alert, while a refused setup is reported in the assistant itself.
 */
#include "AccountCreationService.h"

#include "ClientAppLogging.h"
#include "Localization.h"
#include "ProtocolConstants.h"
#include "ProtocolMessages.h"
#include "ServerSetupAssistant.h"
#include "SetupAlertPresenter.h"

using Localization::localizedString;

namespace {

// The error doubles as the localization key; without one, the general protocol error is used.
QString errorText(const std::optional<QString>& error)
{
    return localizedString(error.value_or(kZDProtocolError));
}

} // namespace

AccountCreationService::AccountCreationService(const QString& host, quint16 port,
                                               ServerSetupAssistant& assistant,
                                               SetupAlertPresenter& alerts, QObject* parent)
    : MessageService(host, port, parent), m_assistant(assistant), m_alerts(alerts)
{}

// Only the title is looked up here. The text must come already localized.
void AccountCreationService::alert(const QString& titleKey, const QString& text)
{
    m_alerts.showAlert(localizedString(titleKey), text);
}

void AccountCreationService::connectionOpened()
{
    send(kZDProtocolSetupServerRequest, {}, {},
         [this](const std::optional<QVariantMap>& answer) { setupQuestionAnswered(answer); });
}

void AccountCreationService::connectionFailedToOpen(const QString& error)
{
    // The placeholder is filled after the lookup, since the key has to stay constant whatever the
    // error says.
    alert(QStringLiteral("Communication error"),
          localizedString(QStringLiteral("An error occured: %@"))
              .replace(QStringLiteral("%@"), error));
}

void AccountCreationService::setupQuestionAnswered(const std::optional<QVariantMap>& answer)
{
    // A missing answer is treated as an empty reply and goes through the same check.
    const QVariantMap reply = answer.value_or(QVariantMap());
    std::optional<QString> error;
    if (!replyHasNoError(reply, &error)) {
        alert(QStringLiteral("Communication error"), errorText(error));
        return;
    }
    // A reply without "accept" counts as a no, because an invalid QVariant converts to false.
    if (reply.value(QStringLiteral("accept")).toBool()) {
        // The delegate is set before the assistant shows, so it is in place when the user
        // finishes.
        m_assistant.setDelegate(this);
        m_assistant.show();
        return;
    }
    alert(QStringLiteral("Can't create admin account"),
          localizedString(QStringLiteral(
              "This server is already configured and ready to be used. Just login with your "
              "admin account to change settings. An admin menu will appears.")));
}

void AccountCreationService::assistantIsReady(ServerSetupAssistant& assistant)
{
    send(kZDProtocolUpdateServerConfigurationRequest, assistant.setupInformations(), {},
         [this](const std::optional<QVariantMap>& answer) { setupAnswered(answer); });
}

void AccountCreationService::setupAnswered(const std::optional<QVariantMap>& answer)
{
    std::optional<QString> error;
    if (replyHasNoError(answer.value_or(QVariantMap()), &error)) {
        m_assistant.finishWithSuccess();
        return;
    }
    // The log gets the unlocalized error, the assistant the localized one.
    qCInfo(lcClientApp) << "Server setup refused:" << error.value_or(kZDProtocolError);
    m_assistant.finishWithError(errorText(error));
}
