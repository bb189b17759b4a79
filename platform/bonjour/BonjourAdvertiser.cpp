#include "BonjourAdvertiser.h"
#include "BonjourLogging.h"

#include <avahi-common/alternative.h>
#include <avahi-common/domain.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>

namespace {
// Renaming stops somewhere: a network that takes this many names in a row is misbehaving.
constexpr int kMaxRenames = 50;
} // namespace

BonjourAdvertiser::BonjourAdvertiser(QObject* parent)
    : QObject(parent),
      m_client(std::make_unique<BonjourClient>([this](AvahiClientState s) { clientChanged(s); }))
{}

BonjourAdvertiser::~BonjourAdvertiser()
{
    freeGroup();
}

// Runs `work` from the event loop, outside avahi's call stack and any caller's, unless
// advertise() or stop() came in between. Signals are emitted only from here, and nothing
// touches `this` after `work` returns, so a slot may delete the advertiser.
template <typename Work> void BonjourAdvertiser::later(Work work)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation = m_generation, work = std::move(work)] {
            if (generation == m_generation)
                work();
        },
        Qt::QueuedConnection);
}

void BonjourAdvertiser::advertise(const QString& type, const QString& name, quint16 port)
{
    // Keeps the client, and with it the connection to the daemon, for the new advertisement.
    ++m_generation;
    m_active = false;
    m_name.clear();
    freeGroup();
    const QByteArray typeUtf8 = type.toUtf8();
    const QByteArray nameUtf8 = name.toUtf8();
    if (!avahi_is_valid_service_type_strict(typeUtf8.constData()))
        return fail(tr("invalid service type \"%1\"").arg(type));
    if (!avahi_is_valid_service_name(nameUtf8.constData()))
        return fail(tr("invalid service name \"%1\"").arg(name));
    m_type = type;
    m_name = name;
    m_port = port;
    m_active = true;
    m_client->start();
    publish();
}

void BonjourAdvertiser::stop()
{
    ++m_generation;
    m_active = false;
    m_name.clear();
    freeGroup();
    m_client->stop();
}

void BonjourAdvertiser::clientChanged(AvahiClientState state)
{
    switch (state) {
    case AVAHI_CLIENT_S_RUNNING:
        publish();
        break;
    case AVAHI_CLIENT_S_REGISTERING:
    case AVAHI_CLIENT_S_COLLISION:
        // The daemon is changing its host name: our records go and are added again once running.
        if (m_group)
            avahi_entry_group_reset(m_group);
        break;
    case AVAHI_CLIENT_FAILURE:
    case AVAHI_CLIENT_CONNECTING:
        freeGroup(); // belongs to a client that is about to go
        break;
    }
}

void BonjourAdvertiser::publish()
{
    if (!m_active || !m_client->isRunning())
        return;
    AvahiClient* client = m_client->client();
    if (m_group) {
        avahi_entry_group_reset(m_group);
    } else if (!(m_group = avahi_entry_group_new(client, &groupChanged, this))) {
        return fail(QString::fromUtf8(avahi_strerror(avahi_client_errno(client))));
    }
    for (int attempt = 0; attempt <= kMaxRenames; ++attempt) {
        const QByteArray name = m_name.toUtf8();
        const QByteArray type = m_type.toUtf8();
        const int error = avahi_entry_group_add_service(
            m_group, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AvahiPublishFlags(0), name.constData(),
            type.constData(), nullptr, nullptr, m_port, static_cast<const char*>(nullptr));
        if (error == AVAHI_ERR_COLLISION) { // another service of this daemon has the name
            takeNextName();
            continue;
        }
        if (error >= 0) {
            const int committed = avahi_entry_group_commit(m_group);
            if (committed >= 0)
                return;
            return fail(QString::fromUtf8(avahi_strerror(committed)));
        }
        return fail(QString::fromUtf8(avahi_strerror(error)));
    }
    fail(tr("no free name after %1 collisions").arg(kMaxRenames));
}

void BonjourAdvertiser::takeNextName()
{
    char* next = avahi_alternative_service_name(m_name.toUtf8().constData());
    qCInfo(lcBonjour).noquote() << "name" << m_name << "is taken; trying" << next;
    m_name = QString::fromUtf8(next);
    avahi_free(next);
}

void BonjourAdvertiser::groupChanged(AvahiEntryGroup* group, AvahiEntryGroupState state,
                                     void* userdata)
{
    // Inside avahi's call stack: record, and act from the event loop.
    auto* self = static_cast<BonjourAdvertiser*>(userdata);
    switch (state) {
    case AVAHI_ENTRY_GROUP_ESTABLISHED:
        self->later([self, group, name = self->m_name] {
            if (group == self->m_group)
                emit self->registered(name);
        });
        break;
    case AVAHI_ENTRY_GROUP_COLLISION: // someone else on the network has the name
        self->later([self, group] {
            if (group != self->m_group)
                return;
            self->takeNextName();
            self->publish();
        });
        break;
    case AVAHI_ENTRY_GROUP_FAILURE: {
        const QString error = QString::fromUtf8(
            avahi_strerror(avahi_client_errno(avahi_entry_group_get_client(group))));
        self->later([self, group, error] {
            if (group == self->m_group)
                self->fail(error);
        });
        break;
    }
    case AVAHI_ENTRY_GROUP_UNCOMMITED:
    case AVAHI_ENTRY_GROUP_REGISTERING:
        break;
    }
}

void BonjourAdvertiser::freeGroup()
{
    if (m_group)
        avahi_entry_group_free(std::exchange(m_group, nullptr));
}

void BonjourAdvertiser::fail(const QString& error)
{
    qCWarning(lcBonjour).noquote() << "advertising" << m_name << "failed:" << error;
    m_active = false;
    freeGroup();
    later([this, error] { emit failed(error); });
}
