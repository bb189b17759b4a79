#pragma once

#include "BonjourClient.h"

#include <avahi-client/publish.h>

#include <QObject>
#include <QString>

#include <memory>

// Publishes one service over the system's avahi-daemon. When the name is taken it picks the
// next free one ("Name #2", ...) and registers again; it follows the daemon through restarts.
// Without a daemon it logs once and waits. Signals arrive on the main event loop; the object
// may be destroyed from inside any of its own signals.
class BonjourAdvertiser : public QObject
{
    Q_OBJECT

public:
    explicit BonjourAdvertiser(QObject* parent = nullptr);
    ~BonjourAdvertiser() override;

    // Publishes `name` for `type` (e.g. "_zeltoserver5._tcp") on `port`, replacing any earlier
    // advertisement. Returns at once; registered() or failed() follows.
    void advertise(const QString& type, const QString& name, quint16 port);
    // Withdraws the advertisement; no signal of it follows.
    void stop();
    // The name published or being registered (differs from the asked one after a collision);
    // empty when not advertising.
    QString advertisedName() const { return m_name; }

signals:
    void registered(QString name);
    void failed(QString error);

private:
    static void groupChanged(AvahiEntryGroup* group, AvahiEntryGroupState state, void* userdata);
    void clientChanged(AvahiClientState state);
    void publish();
    void takeNextName();
    void freeGroup();
    void fail(const QString& error);
    template <typename Work> void later(Work work);

    std::unique_ptr<BonjourClient> m_client;
    AvahiEntryGroup* m_group = nullptr;
    QString m_type;
    QString m_name;
    quint16 m_port = 0;
    bool m_active = false;
    quint64 m_generation = 0; // bumped by advertise() and stop(): stale queued work is dropped
};
