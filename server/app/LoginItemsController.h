#pragma once

#include <QObject>

#include <memory>

class AutostartEntry;

// Launch at login, for the window's check box: on when the user's session starts this
// program. Changes made elsewhere announce themselves as changes of launchAtLogin.
class LoginItemsController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(
        bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY launchAtLoginChanged)
public:
    explicit LoginItemsController(const QString& programPath, QObject* parent = nullptr);
    ~LoginItemsController() override;

    bool launchAtLogin() const;
    void setLaunchAtLogin(bool launch);

signals:
    void launchAtLoginChanged(bool launch);

private:
    std::unique_ptr<AutostartEntry> m_entry;
};
