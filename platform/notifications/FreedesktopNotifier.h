#pragma once

#include "DesktopNotifier.h"

#include <QDBusConnection>
#include <QObject>

// Desktop notifications through the freedesktop notification service on a D-Bus session bus.
// Without a bus or without the service nothing is shown and nothing else happens: the call is
// asynchronous and its failure only logged. Main thread.
class FreedesktopNotifier : public QObject, public DesktopNotifier
{
    Q_OBJECT
public:
    // `bus` is the session bus unless a test gives its own.
    explicit FreedesktopNotifier(const QString& applicationName,
                                 const QDBusConnection& bus = QDBusConnection::sessionBus(),
                                 QObject* parent = nullptr);

    void deliver(const QString& title, const QString& text) override;

signals:
    // The service's answer to one delivery: its notification number, or the error.
    void shown(uint notificationID);
    void failed(const QString& error);

private:
    QString m_applicationName;
    QDBusConnection m_bus;
    bool m_reportedMissingBus = false;
};
