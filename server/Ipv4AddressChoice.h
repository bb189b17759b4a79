#pragma once

#include <QString>
#include <QStringList>

// The address that the server window shows for clients to type in.
namespace Ipv4AddressChoice {

// Goes through the addresses in the given order: those beginning with "127" are skipped; one
// that splits into exactly four pieces at "." replaces the text; one beginning with "192" also
// ends the search. So: the first such "192" address, else the last dotted quad, else fallback.
QString choose(const QStringList& addresses, const QString& fallback);

// Every address of the host's interfaces as text, in the order the system gives them.
QStringList hostAddresses();

// The choice over the host's addresses, with the localised "No ipV4 address available".
QString hostAddressText();

} // namespace Ipv4AddressChoice
