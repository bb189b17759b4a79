/*
 * Reduces the host's interface addresses to the single text put on display. The choosing step
 * takes a plain list, so it runs without any network interface.
 */
#include "Ipv4AddressChoice.h"

#include "Localization.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace Ipv4AddressChoice {

QString choose(const QStringList& addresses, const QString& fallback)
{
    QString text = fallback;
    for (const QString& address : addresses) {
        if (address.startsWith(QLatin1String("127")))
            continue;
        // Text written only with colons, as IPv6 usually is, splits into one piece and leaves the
        // text as it was.
        if (address.split(u'.').size() == 4) {
            text = address;
            if (address.startsWith(QLatin1String("192")))
                break;
        }
    }
    return text;
}

QStringList hostAddresses()
{
    QStringList addresses;
    const QList<QHostAddress> all = QNetworkInterface::allAddresses();
    for (const QHostAddress& address : all)
        addresses << address.toString();
    return addresses;
}

QString hostAddressText()
{
    return choose(hostAddresses(),
                  Localization::localizedString(QStringLiteral("No ipV4 address available")));
}

} // namespace Ipv4AddressChoice
