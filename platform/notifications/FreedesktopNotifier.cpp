/*
 * Sends a notification as an asynchronous D-Bus call and reports the result by signal. With no bus
 * connection deliver emits failed before it returns; otherwise the watcher emits shown or failed
 * when the reply arrives.
 */
#include "FreedesktopNotifier.h"

#include "NotificationsLogging.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

// Also passed as the interface name in deliver.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
// Let the server decide how long the notification stays.
constexpr int kDefaultTimeout = -1;

} // namespace

FreedesktopNotifier::FreedesktopNotifier(const QString& applicationName, const QDBusConnection& bus,
                                         QObject* parent)
    : QObject(parent), m_applicationName(applicationName), m_bus(bus)
{}

void FreedesktopNotifier::deliver(const QString& title, const QString& text)
{
    if (!m_bus.isConnected()) {
        // Logged on the first such call only, while failed is emitted each time.
        if (!std::exchange(m_reportedMissingBus, true))
            qCInfo(lcNotifications) << "No session bus: notifications are not shown";
        emit failed(QStringLiteral("no session bus"));
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("suppress-sound"), true}};
    // Order and types must match Notify's signature: the uint 0 asks for a new notification
    // instead of replacing one, the empty string means no icon and the empty list no actions.
    call << m_applicationName << uint(0) << QString() << title << text << QStringList() << hints
         << kDefaultTimeout;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<uint> reply = *w;
        // Deferred because the watcher is still emitting this signal.
        w->deleteLater();
        if (reply.isError()) {
            qCDebug(lcNotifications) << "Notification not shown:" << reply.error().message();
            emit failed(reply.error().message());
            return;
        }
        emit shown(reply.value());
    });
}
