#pragma once

#include "BonjourClient.h"
#include "BonjourService.h"

#include <avahi-client/lookup.h>

#include <QHostAddress>
#include <QList>
#include <QObject>

#include <map>
#include <memory>

// Lists the instances of one service type over the system's avahi-daemon and resolves them to an
// address and port. Without a daemon it reports no services; when the daemon goes away its
// services are reported removed, and found again once it is back. Signals arrive on the main
// event loop; the object may be destroyed from inside any of its own signals.
class BonjourBrowser : public QObject
{
    Q_OBJECT

public:
    explicit BonjourBrowser(QObject* parent = nullptr);
    ~BonjourBrowser() override;

    // Starts listing `type` (e.g. "_zeltoserver5._tcp") in the default domain, replacing any
    // earlier browse; serviceAdded() follows for each instance found.
    void browse(const QString& type);
    // Ends browsing and drops pending resolutions; no signal of either follows.
    void stop();
    // Looks up the address and port of `service`; exactly one of resolved() or resolveFailed()
    // follows, the latter after `timeoutMs` at the latest.
    void resolve(const BonjourService& service, int timeoutMs = 1000);

    // The instances currently known, in the order they were found.
    QList<BonjourService> services() const { return m_services; }

signals:
    void serviceAdded(BonjourService service);
    void serviceRemoved(BonjourService service);
    void resolved(BonjourService service, QHostAddress address, quint16 port);
    void resolveFailed(BonjourService service, QString error);

private:
    struct Resolution;

    static void browserEvent(AvahiServiceBrowser* browser, AvahiIfIndex interface,
                             AvahiProtocol protocol, AvahiBrowserEvent event, const char* name,
                             const char* type, const char* domain, AvahiLookupResultFlags flags,
                             void* userdata);
    static void resolverEvent(AvahiServiceResolver* resolver, AvahiIfIndex interface,
                              AvahiProtocol protocol, AvahiResolverEvent event, const char* name,
                              const char* type, const char* domain, const char* hostName,
                              const AvahiAddress* address, uint16_t port, AvahiStringList* txt,
                              AvahiLookupResultFlags flags, void* userdata);
    void clientChanged(AvahiClientState state);
    void startLookups();
    void dropLookups();
    void startResolver(Resolution& resolution);
    void finishResolve(quint64 id, const QHostAddress& address, quint16 port, const QString& error);
    void serviceFound(const BonjourService& service);
    void serviceLost(const BonjourService& service);
    template <typename Work> void later(Work work);

    std::unique_ptr<BonjourClient> m_client;
    AvahiServiceBrowser* m_browser = nullptr;
    QString m_type;
    QList<BonjourService> m_services;
    std::map<quint64, std::unique_ptr<Resolution>> m_resolutions;
    quint64 m_nextResolution = 1;
    quint64 m_generation = 0; // bumped by browse() and stop(): stale queued work is dropped
};
