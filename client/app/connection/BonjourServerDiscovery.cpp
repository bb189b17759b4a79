/*
 * Wraps a browser that is created by the first start() and kept as long as this object lives. Its
 * added and removed signals are merged into one change signal without data, so receivers fetch the
 * list again through bonjourServiceList(), which filters and sorts the browser's services on every
 * call. A chosen service goes to the same browser for resolving, and its answer comes back as
 * addressResolved().
 */
#include "BonjourServerDiscovery.h"

#include "BonjourBrowser.h"
#include "ClientAppLogging.h"

#include <QHostAddress>

#include <algorithm>

BonjourServerDiscovery::BonjourServerDiscovery(QObject* parent) : QObject(parent) {}

// Defined here because the unique_ptr needs the complete BonjourBrowser type to delete it.
BonjourServerDiscovery::~BonjourServerDiscovery() = default;

void BonjourServerDiscovery::start()
{
    if (m_browser)
        return;
    m_browser = std::make_unique<BonjourBrowser>();
    connect(m_browser.get(), &BonjourBrowser::serviceAdded, this,
            &BonjourServerDiscovery::bonjourServiceListChanged);
    connect(m_browser.get(), &BonjourBrowser::serviceRemoved, this,
            &BonjourServerDiscovery::bonjourServiceListChanged);
    connect(m_browser.get(), &BonjourBrowser::resolved, this,
            [this](const BonjourService&, const QHostAddress& address, quint16 port) {
                emit addressResolved(address.toString(), port);
            });
    connect(m_browser.get(), &BonjourBrowser::resolveFailed, this,
            [](const BonjourService& service, const QString& error) {
                qCInfo(lcClientApp) << "No address for" << service.name << ":" << error;
            });
    // Browsing starts after the connections are made, so that no early signal is missed.
    m_browser->browse(kServiceType);
}

QList<BonjourService> BonjourServerDiscovery::bonjourServiceList() const
{
    return m_browser ? listed(m_browser->services()) : QList<BonjourService>();
}

QList<BonjourService> BonjourServerDiscovery::listed(const QList<BonjourService>& services)
{
    QList<BonjourService> result;
    for (const BonjourService& service : services) {
        const auto same = std::find_if(result.begin(), result.end(), [&](const BonjourService& s) {
            return s.name == service.name;
        });
        // The first instance of a name holds the place; an IPv4 one later overwrites it there, but
        // never the other way round.
        if (same == result.end())
            result.append(service);
        else if (same->protocol != BonjourService::Protocol::IPv4 &&
                 service.protocol == BonjourService::Protocol::IPv4)
            *same = service;
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const BonjourService& a, const BonjourService& b) {
                         return a.name.localeAwareCompare(b.name) < 0;
                     });
    return result;
}

void BonjourServerDiscovery::choose(const BonjourService& service)
{
    // Makes sure m_browser exists before it is used; a browser already running stays as it is.
    start();
    m_browser->resolve(service, 1000);
}
