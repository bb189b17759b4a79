/*
 * Keeps a list of the services of one type and resolves single services to an address and port.
 * Avahi's callbacks hand their events to the event loop, where the queued work updates the lists
 * and emits the signals. Browsing work is tied to m_generation, so browse() and stop() cancel it,
 * while the outcome of a resolve is matched by its id. When the daemon goes, avahi's objects are
 * freed but the wanted type and the pending resolves stay, and startLookups() creates the lookups
 * anew once the client runs again.
 */
#include "BonjourBrowser.h"
#include "BonjourLogging.h"

#include <avahi-common/error.h>

#include <QtEndian>
#include <QTimer>

// One resolve() in flight; its resolver exists only while the client runs.
struct BonjourBrowser::Resolution
{
    // Queued outcomes carry this id instead of a pointer, since the resolution may be gone when
    // they run.
    quint64 id = 0;
    BonjourBrowser* owner = nullptr;
    BonjourService service;
    AvahiServiceResolver* resolver = nullptr;
    // Runs once for the whole resolve, including any wait for the daemon; a restarted resolver
    // does not extend it.
    QTimer deadline;
};

namespace {

AvahiProtocol toAvahi(BonjourService::Protocol protocol)
{
    return protocol == BonjourService::Protocol::IPv6 ? AVAHI_PROTO_INET6 : AVAHI_PROTO_INET;
}

BonjourService::Protocol fromAvahi(AvahiProtocol protocol)
{
    return protocol == AVAHI_PROTO_INET6 ? BonjourService::Protocol::IPv6
                                         : BonjourService::Protocol::IPv4;
}

QHostAddress toHostAddress(const AvahiAddress& address, AvahiIfIndex interface)
{
    // Avahi holds IPv4 in network byte order and QHostAddress takes host order: the bytes 1, 2, 3,
    // 4 become 0x01020304 on any CPU.
    if (address.proto == AVAHI_PROTO_INET)
        return QHostAddress(qFromBigEndian<quint32>(address.data.ipv4.address));
    QHostAddress result(address.data.ipv6.address);
    // A link-local address is useless for connecting without the interface it was seen on.
    if (result.isLinkLocal())
        result.setScopeId(QString::number(interface));
    return result;
}

QByteArray orNull(const QString& text)
{
    return text.isEmpty() ? QByteArray() : text.toUtf8();
}

} // namespace

BonjourBrowser::BonjourBrowser(QObject* parent)
    : QObject(parent),
      m_client(std::make_unique<BonjourClient>([this](AvahiClientState s) { clientChanged(s); }))
{}

BonjourBrowser::~BonjourBrowser()
{
    // Must happen while the client still exists; m_client is a member and is destroyed after this
    // body.
    dropLookups();
}

// Runs `work` from the event loop, outside avahi's call stack and any caller's, unless browse()
// or stop() came in between. Nothing touches `this` after `work`, so a slot may delete it.
template <typename Work> void BonjourBrowser::later(Work work)
{
    // With this object as the context, Qt also drops the queued call if the browser is destroyed
    // first.
    QMetaObject::invokeMethod(
        this,
        [this, generation = m_generation, work = std::move(work)] {
            if (generation == m_generation)
                work();
        },
        Qt::QueuedConnection);
}

// Replaces the browsed type and empties the list without serviceRemoved() signals. Pending
// resolves carry on. The old avahi browser has to go first, because startLookups() creates one
// only when there is none.
void BonjourBrowser::browse(const QString& type)
{
    ++m_generation;
    if (m_browser)
        avahi_service_browser_free(std::exchange(m_browser, nullptr));
    m_services.clear();
    m_type = type;
    m_client->start();
    startLookups();
}

// Pending resolves end here without a signal. Their resolvers are freed before the entries are
// cleared, since a Resolution does not free its own, and both go before the client stops.
void BonjourBrowser::stop()
{
    ++m_generation;
    m_type.clear();
    m_services.clear();
    dropLookups();
    m_resolutions.clear();
    m_client->stop();
}

void BonjourBrowser::resolve(const BonjourService& service, int timeoutMs)
{
    auto resolution = std::make_unique<Resolution>();
    Resolution& pending = *resolution;
    pending.id = m_nextResolution++;
    pending.owner = this;
    pending.service = service;
    pending.deadline.setSingleShot(true);
    // Queued, so the slot runs outside the timer's own signal and may delete the timer.
    connect(
        &pending.deadline, &QTimer::timeout, this,
        [this, id = pending.id] {
            finishResolve(id, {}, 0,
                          m_client->isRunning() ? tr("timed out")
                                                : tr("avahi-daemon is not running"));
        },
        Qt::QueuedConnection);
    // A negative timeout counts as 0 and expires at the next turn of the event loop.
    pending.deadline.start(qMax(0, timeoutMs));
    // Only the pointer moves into the map; the object stays in place, so the reference and the
    // address given to avahi remain good.
    m_resolutions.emplace(pending.id, std::move(resolution));
    m_client->start();
    if (m_client->isRunning())
        startResolver(pending);
}

void BonjourBrowser::clientChanged(AvahiClientState state)
{
    switch (state) {
    case AVAHI_CLIENT_S_RUNNING:
        startLookups();
        break;
    case AVAHI_CLIENT_FAILURE:
    case AVAHI_CLIENT_CONNECTING:
        // The daemon is gone, and with it everything it knew.
        dropLookups();
        // Queued rather than called, so no slot can change m_services during this loop. Queued
        // calls run in order, so these removals come before any additions from a restarted daemon.
        for (const BonjourService& service : m_services)
            later([this, service] { serviceLost(service); });
        break;
    case AVAHI_CLIENT_S_REGISTERING:
    case AVAHI_CLIENT_S_COLLISION:
        break;
    }
}

// Creates only what is missing, so it can be called again at any time. A browser that could not be
// created stays null and is tried again at the next call.
void BonjourBrowser::startLookups()
{
    if (!m_client->isRunning())
        return;
    if (!m_type.isEmpty() && !m_browser) {
        const QByteArray type = m_type.toUtf8();
        m_browser = avahi_service_browser_new(m_client->client(), AVAHI_IF_UNSPEC,
                                              AVAHI_PROTO_UNSPEC, type.constData(), nullptr,
                                              AvahiLookupFlags(0), &browserEvent, this);
        if (!m_browser)
            qCWarning(lcBonjour).noquote()
                << "cannot browse" << m_type << ":"
                << avahi_strerror(avahi_client_errno(m_client->client()));
    }
    for (auto& [id, resolution] : m_resolutions) {
        if (!resolution->resolver)
            startResolver(*resolution);
    }
}

// Nulls each pointer as it frees the object, which is how startLookups() knows what to create
// again. The entries and their deadlines stay.
void BonjourBrowser::dropLookups()
{
    if (m_browser)
        avahi_service_browser_free(std::exchange(m_browser, nullptr));
    for (auto& [id, resolution] : m_resolutions) {
        if (resolution->resolver)
            avahi_service_resolver_free(std::exchange(resolution->resolver, nullptr));
    }
}

void BonjourBrowser::startResolver(Resolution& resolution)
{
    const BonjourService& service = resolution.service;
    const QByteArray name = service.name.toUtf8();
    const QByteArray type = service.type.toUtf8();
    const QByteArray domain = orNull(service.domain);
    // Asks on the interface and protocol where the service was seen, but accepts an address of
    // either family. Avahi keeps the pointer to the resolution, so the resolver must be freed
    // before the resolution is.
    resolution.resolver = avahi_service_resolver_new(
        m_client->client(), service.interfaceIndex, toAvahi(service.protocol), name.constData(),
        type.constData(), domain.isNull() ? nullptr : domain.constData(), AVAHI_PROTO_UNSPEC,
        AvahiLookupFlags(0), &resolverEvent, &resolution);
    if (resolution.resolver)
        return;
    // Queued because finishResolve() erases from m_resolutions, which startLookups() may be
    // looping over. It bypasses later() so that a new browse() does not cancel the report.
    const QString error = QString::fromUtf8(avahi_strerror(avahi_client_errno(m_client->client())));
    QMetaObject::invokeMethod(
        this, [this, id = resolution.id, error] { finishResolve(id, {}, 0, error); },
        Qt::QueuedConnection);
}

void BonjourBrowser::finishResolve(quint64 id, const QHostAddress& address, quint16 port,
                                   const QString& error)
{
    // Reached from the event loop only; the first outcome wins, later ones find nothing.
    const auto found = m_resolutions.find(id);
    if (found == m_resolutions.end())
        return;
    // Takes the entry out before the signal, so a slot may call resolve() or stop() or delete the
    // browser; after the emit only locals are used.
    const std::unique_ptr<Resolution> resolution = std::move(found->second);
    m_resolutions.erase(found);
    if (resolution->resolver)
        avahi_service_resolver_free(resolution->resolver);
    const BonjourService service = resolution->service;
    if (error.isEmpty())
        emit resolved(service, address, port);
    else
        emit resolveFailed(service, error);
}

void BonjourBrowser::serviceFound(const BonjourService& service)
{
    // A service already listed is not announced twice.
    if (m_services.contains(service))
        return;
    m_services.append(service);
    emit serviceAdded(service);
}

void BonjourBrowser::serviceLost(const BonjourService& service)
{
    // The same loss can be queued twice, by a remove event and by the daemon going away; the
    // second finds nothing and stays silent.
    if (!m_services.removeOne(service))
        return;
    emit serviceRemoved(service);
}

void BonjourBrowser::browserEvent(AvahiServiceBrowser* browser, AvahiIfIndex interface,
                                  AvahiProtocol protocol, AvahiBrowserEvent event, const char* name,
                                  const char* type, const char* domain, AvahiLookupResultFlags,
                                  void* userdata)
{
    // Inside avahi's call stack: record, and act from the event loop.
    auto* self = static_cast<BonjourBrowser*>(userdata);
    switch (event) {
    case AVAHI_BROWSER_NEW:
    case AVAHI_BROWSER_REMOVE: {
        // Copies the strings now, as avahi's pointers need not outlive the callback.
        const BonjourService service{QString::fromUtf8(name), QString::fromUtf8(type),
                                     QString::fromUtf8(domain), interface, fromAvahi(protocol)};
        if (event == AVAHI_BROWSER_NEW)
            self->later([self, service] { self->serviceFound(service); });
        else
            self->later([self, service] { self->serviceLost(service); });
        break;
    }
    case AVAHI_BROWSER_FAILURE:
        qCWarning(lcBonjour).noquote()
            << "browsing" << self->m_type << "failed:"
            << avahi_strerror(avahi_client_errno(avahi_service_browser_get_client(browser)));
        // By the time this runs the browser may already be freed, so the pointer is compared
        // before it is used. Clearing it lets a later startLookups() create a new one.
        self->later([self, browser] {
            if (browser == self->m_browser)
                avahi_service_browser_free(std::exchange(self->m_browser, nullptr));
        });
        break;
    case AVAHI_BROWSER_ALL_FOR_NOW:
    case AVAHI_BROWSER_CACHE_EXHAUSTED:
        break;
    }
}

void BonjourBrowser::resolverEvent(AvahiServiceResolver* resolver, AvahiIfIndex interface,
                                   AvahiProtocol, AvahiResolverEvent event, const char*,
                                   const char*, const char*, const char*,
                                   const AvahiAddress* address, uint16_t port, AvahiStringList*,
                                   AvahiLookupResultFlags, void* userdata)
{
    // Inside avahi's call stack: hand the outcome to the event loop, which frees the resolver.
    const auto* resolution = static_cast<const Resolution*>(userdata);
    // Owner and id are read now, because the resolution may be destroyed before the queued call
    // runs.
    BonjourBrowser* self = resolution->owner;
    const quint64 id = resolution->id;
    if (event == AVAHI_RESOLVER_FOUND && address) {
        const QHostAddress host = toHostAddress(*address, interface);
        QMetaObject::invokeMethod(
            self, [self, id, host, port] { self->finishResolve(id, host, port, {}); },
            Qt::QueuedConnection);
        return;
    }
    // The error text is fetched inside the callback, since a later avahi call can change the
    // client's error number.
    const QString error = QString::fromUtf8(
        avahi_strerror(avahi_client_errno(avahi_service_resolver_get_client(resolver))));
    QMetaObject::invokeMethod(
        self, [self, id, error] { self->finishResolve(id, {}, 0, error); }, Qt::QueuedConnection);
}
