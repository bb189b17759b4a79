#pragma once

#include "MessageService.h"
#include "ServerSetupAssistantDelegate.h"

class ServerSetupAssistant;
class SetupAlertPresenter;

// The one-shot connection that sets up a fresh server: asks whether the server accepts a
// first setup, shows the assistant when it does, and uploads what the assistant gathered.
// Its closing is not handled: an assistant waiting for an answer keeps waiting.
class AccountCreationService : public MessageService, public ServerSetupAssistantDelegate
{
    Q_OBJECT
public:
    // `assistant` and `alerts` are not owned and must outlive the service.
    AccountCreationService(const QString& host, quint16 port, ServerSetupAssistant& assistant,
                           SetupAlertPresenter& alerts, QObject* parent = nullptr);

    void assistantIsReady(ServerSetupAssistant& assistant) override;

protected:
    void connectionOpened() override;
    void connectionFailedToOpen(const QString& error) override;

private:
    void setupQuestionAnswered(const std::optional<QVariantMap>& answer);
    void setupAnswered(const std::optional<QVariantMap>& answer);
    void alert(const QString& titleKey, const QString& text);

    ServerSetupAssistant& m_assistant;
    SetupAlertPresenter& m_alerts;
};
