#pragma once

#include "AlertPresenter.h"
#include "ClientSettings.h"
#include "PasswordKeychain.h"
#include "ZeltoClientAppDelegate.h"

#include <QTemporaryDir>

#include <memory>

class ClientComposition;

// ZeltoClient's window composed as client/app/main.cpp composes it: the real sidebar, task list,
// calendar, task commands, administration and quick search, over a settings file of its own.
// Only the services outside the window are stand-ins: a keychain that holds nothing, alerts that
// are printed, no desktop notifications and no update check.
class ProgramWindow
{
public:
    ProgramWindow();
    ~ProgramWindow();

    ZeltoClientAppDelegate& delegate() { return *m_delegate; }
    ClientSettings& settings() { return *m_settings; }

private:
    class PrintedAlerts : public AlertPresenter
    {
    public:
        bool confirm(const QString& title, const QString& text, const QString&,
                     const QString&) override;
        void inform(const QString& title, const QString& text, const QString&) override;
    };
    class EmptyKeychain : public PasswordKeychain
    {
    public:
        void readPassword(const QString& name) override;
        void writePassword(const QString& name, const QString& password) override;
    };

    QTemporaryDir m_dir;
    std::unique_ptr<ClientSettings> m_settings;
    PrintedAlerts m_alerts;
    EmptyKeychain m_keychain;
    std::unique_ptr<ClientComposition> m_composition;
    std::unique_ptr<ZeltoClientAppDelegate> m_delegate;
};
