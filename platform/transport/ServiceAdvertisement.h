#pragma once

#include <QString>

// How a listener makes itself known on the network while it is open (Bonjour in practice).
class ServiceAdvertisement
{
public:
    virtual ~ServiceAdvertisement() = default;
    virtual void advertise(const QString& type, const QString& name, quint16 port) = 0;
    virtual void stop() = 0;
};
