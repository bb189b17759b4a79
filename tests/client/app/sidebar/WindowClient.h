#pragma once

#include "AlertPresenter.h"
#include "ClientComposition.h"
#include "ClientSettings.h"
#include "DocumentUploader.h"
#include "PasswordKeychain.h"
#include "ZeltoClientAppDelegate.h"
#include "ZeltoDocument.h"

#include <QTemporaryDir>

#include <memory>

class SidebarPane;
class ZeltoSidebarArea;
class ZeltoTaskListArea;

// One real client window with the real sidebar and task list, its settings in a folder of its
// own, a keychain that holds nothing and alerts that are only counted.
class WindowClient
{
public:
    WindowClient();
    ~WindowClient();

    // Logs in through the connect sheet; true once the document has arrived.
    bool logIn(quint16 port, const QString& email, const QString& password);

    ZeltoClientAppDelegate& delegate() { return *m_delegate; }
    ZeltoSidebarArea& sidebar();
    SidebarPane& pane();
    ZeltoTaskListArea& taskList();
    ZeltoDocument* document();
    int alertCount() const { return m_alerts.count; }

    // The sidebar row with this title; -1 when there is none.
    int rowOf(const QString& title);
    int badgeOf(const QString& title);
    void select(const QString& title);
    QStringList shownTasks();

private:
    class SilentAlerts : public AlertPresenter
    {
    public:
        int count = 0;
        bool confirm(const QString&, const QString&, const QString&, const QString&) override
        {
            ++count;
            return false;
        }
        void inform(const QString&, const QString&, const QString&) override { ++count; }
    };
    class EmptyKeychain : public PasswordKeychain
    {
    public:
        void readPassword(const QString& name) override;
        void writePassword(const QString& name, const QString& password) override;
    };

    QTemporaryDir m_dir;
    std::unique_ptr<ClientSettings> m_settings;
    DocumentUploader m_uploader;
    SilentAlerts m_alerts;
    EmptyKeychain m_keychain;
    std::unique_ptr<ClientComposition> m_composition;
    std::unique_ptr<ZeltoClientAppDelegate> m_delegate;
};
