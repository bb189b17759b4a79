#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

class ServerSetupAssistantDelegate;

// The setup assistant as the setup connection sees it; the window implements it, tests fake
// it.
class ServerSetupAssistant
{
public:
    virtual ~ServerSetupAssistant() = default;

    virtual void setDelegate(ServerSetupAssistantDelegate* delegate) = 0;
    // Shows the assistant without waiting for it.
    virtual void show() = 0;
    // {"userList", "ftpInfo", "smtpInfo"} as gathered.
    virtual QVariantMap setupInformations() const = 0;
    virtual void finishWithSuccess() = 0;
    virtual void finishWithError(const QString& error) = 0;
    // What closing from the result page opens: the connect sheet.
    virtual void setConnectSheetOpener(std::function<void()> opener) { (void)opener; }
};
