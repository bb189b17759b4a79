#pragma once

#include "BonjourService.h"

#include <QList>
#include <QObject>

#include <memory>

class BonjourBrowser;
class QHostAddress;

// The servers that advertise themselves on the network, for the connect sheet's list: browses
// once started (and keeps browsing), and resolves a chosen server to its address and port.
class BonjourServerDiscovery : public QObject
{
    Q_OBJECT
public:
    static inline const QString kServiceType = QStringLiteral("_zeltoserver5._tcp");

    explicit BonjourServerDiscovery(QObject* parent = nullptr);
    ~BonjourServerDiscovery() override;

    // Starts browsing on first call; later calls change nothing.
    void start();
    // The servers found, one per name (the IPv4 instance where there are several), by name.
    QList<BonjourService> bonjourServiceList() const;
    // Resolves the server within a second: addressResolved() follows on success; a failure or
    // a time-out changes nothing.
    void choose(const BonjourService& service);

    // The order and the one-per-name choice of bonjourServiceList().
    static QList<BonjourService> listed(const QList<BonjourService>& services);

signals:
    void bonjourServiceListChanged();
    void addressResolved(QString host, quint16 port);

private:
    std::unique_ptr<BonjourBrowser> m_browser;
};
