/*
 * Tests how the one address to show is picked from a host's list: a table of made-up lists goes
 * through choose() with a fixed fallback text, then the running machine's own addresses are
 * checked for what must hold on any machine.
 */
#include "Ipv4AddressChoice.h"

#include <QHostAddress>

#include <gtest/gtest.h>

namespace {

const QString kFallback = QStringLiteral("No ipV4 address available");

TEST(Ipv4AddressChoiceTest, ChoosesAsTheWindowShows)
{
    const struct
    {
        const char* name;
        QStringList addresses;
        QString shown;
    } cases[] = {
        {"a 192 address wins",
         {"127.0.0.1", "10.0.1.5", "192.168.1.20", "172.16.0.3"},
         QStringLiteral("192.168.1.20")},
        {"else the last dotted quad",
         {"127.0.0.1", "10.0.1.5", "172.16.0.3"},
         QStringLiteral("172.16.0.3")},
        {"only loopback and IPv6", {"127.0.0.1", "::1", "fe80::1%eth0", "2001:db8::5"}, kFallback},
        {"none at all", {}, kFallback},
        {"the first 192 address stops the search",
         {"192.168.1.20", "192.168.2.30", "10.0.0.1"},
         QStringLiteral("192.168.1.20")},
        {"any 127 prefix is skipped", {"127.1.2.3", "1270.0.0.1"}, kFallback},
        {"not a dotted quad", {"10.0.1", "10.0.1.5.6"}, kFallback},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Ipv4AddressChoice::choose(c.addresses, kFallback), c.shown);
    }
}

TEST(Ipv4AddressChoiceTest, HostAddressesAreAddresses)
{
    // The list depends on the machine, so just the form of its entries is checked, and an empty
    // list passes the loop.
    const QStringList addresses = Ipv4AddressChoice::hostAddresses();
    for (const QString& text : addresses) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(QHostAddress(text).isNull());
    }
    EXPECT_FALSE(Ipv4AddressChoice::hostAddressText().startsWith(u"127"));
}

} // namespace
